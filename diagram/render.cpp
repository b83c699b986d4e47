#include "render.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <memory>

namespace diagram {

namespace {

// Graphviz reports through a global function; its messages are gathered
// here while one call is in progress, instead of going to standard error.
QByteArray &messages()
{
    static QByteArray text;
    return text;
}

int gather(char *message)
{
    messages() += message;
    return 0;
}

// One context for the process: it reads the list of Graphviz's plugins once.
GVC_t *context()
{
    static GVC_t *gvc = [] {
        agseterrf(gather);
        agseterr(AGERR);
        return gvContext();
    }();
    return gvc;
}

struct GraphCloser {
    void operator()(Agraph_t *g) const { agclose(g); }
};
using Graph = std::unique_ptr<Agraph_t, GraphCloser>;

Graph read(const QByteArray &dot, QString *error)
{
    context();
    messages().clear();
    agreseterrors();
    Graph g(agmemread(dot.constData()));
    if (!g || agerrors() > 0) {
        if (error)
            *error = QString::fromUtf8(messages().trimmed());
        if (error && error->isEmpty())
            *error = QStringLiteral("Graphviz could not read the graph");
        return {};
    }
    return g;
}

} // namespace

bool parseDot(const QByteArray &dot, int *nodes, int *edges, QString *error)
{
    const Graph g = read(dot, error);
    if (!g)
        return false;
    if (nodes)
        *nodes = agnnodes(g.get());
    if (edges)
        *edges = agnedges(g.get());
    return true;
}

QByteArray renderDot(const QByteArray &dot, ImageFormat format, QString *error)
{
    const Graph g = read(dot, error);
    if (!g)
        return {};
    GVC_t *gvc = context();
    if (gvLayout(gvc, g.get(), "dot") != 0) {
        if (error)
            *error = QString::fromUtf8(messages().trimmed());
        return {};
    }
    char *data = nullptr;
    unsigned int length = 0;
    const int status = gvRenderData(gvc, g.get(), format == ImageFormat::Svg ? "svg" : "png", &data, &length);
    QByteArray out;
    if (status == 0 && data)
        out = QByteArray(data, qsizetype(length));
    else if (error)
        *error = QString::fromUtf8(messages().trimmed());
    if (data)
        gvFreeRenderData(data);
    gvFreeLayout(gvc, g.get());
    if (out.isEmpty() && error && error->isEmpty())
        *error = QStringLiteral("Graphviz could not draw the graph");
    return out;
}

} // namespace diagram
