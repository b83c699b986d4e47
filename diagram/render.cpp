#include "render.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <QFile>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <sys/mman.h>
#include <unistd.h>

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

// Some of Graphviz's plugins write to standard error themselves (the cairo
// renderer's "graph is too large for cairo-renderer bitmaps"); while one is
// at work its standard error goes into a file of the process's own, and what
// it wrote joins the gathered messages.
class StandardErrorCapture {
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_file = ::memfd_create("graphviz-messages", MFD_CLOEXEC);
        m_saved = m_file >= 0 ? ::dup(STDERR_FILENO) : -1;
        if (m_saved >= 0)
            ::dup2(m_file, STDERR_FILENO);
    }
    ~StandardErrorCapture()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            char buffer[4096];
            for (off_t at = 0;;) {
                const ssize_t n = ::pread(m_file, buffer, sizeof buffer, at);
                if (n <= 0)
                    break;
                messages().append(buffer, n);
                at += n;
            }
        }
        if (m_file >= 0)
            ::close(m_file);
    }
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

private:
    int m_file = -1;
    int m_saved = -1;
};

// The most pixels a PNG picture may have: within cairo's 32767 on a side,
// and 60 million pixels, some 240 MB while it is drawn.
constexpr double MaxPngSide = 32767;
constexpr double MaxPngPixels = 60e6;

// Whether the laid-out graph fits a PNG picture, at the resolution it asks
// for (96 dots an inch unless it says).
bool fitsPng(Agraph_t *g)
{
    double dpi = 96;
    for (const char *name : {"dpi", "resolution"}) {
        if (const char *value = agget(g, const_cast<char *>(name)); value && *value) {
            const double asked = QByteArray(value).toDouble();
            if (asked > 0)
                dpi = asked;
        }
    }
    const boxf box = GD_bb(g);
    const double width = (box.UR.x - box.LL.x) * dpi / 72;
    const double height = (box.UR.y - box.LL.y) * dpi / 72;
    return width <= MaxPngSide && height <= MaxPngSide && width * height <= MaxPngPixels;
}

// How far the box of `e`'s label lies from the line of edge `line`, in
// points: 0 when the line runs through it. The line is sampled along its
// Bézier pieces.
double labelDistance(Agedge_t *e, Agedge_t *line)
{
    const textlabel_t *label = ED_label(e);
    const splines *lines = ED_spl(line);
    if (!label || !lines)
        return 1e18;
    const double halfWidth = label->dimen.x / 2;
    const double halfHeight = label->dimen.y / 2;
    double nearest = 1e18;
    for (int b = 0; b < lines->size; ++b) {
        const bezier &curve = lines->list[b];
        for (int i = 0; i + 3 < curve.size; i += 3) {
            const pointf *p = curve.list + i;
            for (int k = 0; k <= 16; ++k) {
                const double t = k / 16.0;
                const double u = 1 - t;
                const double x = u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x + t * t * t * p[3].x;
                const double y = u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y + t * t * t * p[3].y;
                const double dx = std::max(0.0, std::abs(x - label->pos.x) - halfWidth);
                const double dy = std::max(0.0, std::abs(y - label->pos.y) - halfHeight);
                nearest = std::min(nearest, std::hypot(dx, dy));
            }
        }
    }
    return nearest;
}

// Dot sets every label beside its own edge, but another edge may pass as
// close or run through it (an edge across several ranks, a self-loop's
// label on a neighbour's way), and the reader cannot tell whose label it
// is. Such a label is joined to its own edge by a thin line under it
// (Graphviz's decoration); the others stay as they are.
void joinAmbiguousLabels(Agraph_t *g)
{
    Agsym_t *decorate = agattr(g, AGEDGE, const_cast<char *>("decorate"), nullptr);
    if (!decorate)
        return;
    std::vector<Agedge_t *> edges;
    for (Agnode_t *n = agfstnode(g); n; n = agnxtnode(g, n))
        for (Agedge_t *e = agfstout(g, n); e; e = agnxtout(g, e))
            edges.push_back(e);
    for (Agedge_t *e : edges) {
        if (!ED_label(e))
            continue;
        const double own = labelDistance(e, e);
        for (Agedge_t *other : edges) {
            const double near = labelDistance(e, other);
            if (other != e && (near < 2 || near < own)) {
                agxset(e, decorate, const_cast<char *>("true"));
                break;
            }
        }
    }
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

QString tooLargeMessage()
{
    return QStringLiteral("the picture would be too large");
}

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

QByteArray renderDot(const QByteArray &dot, ImageFormat format, QString *error, int dpi)
{
    const Graph g = read(dot, error);
    if (!g)
        return {};
    if (format == ImageFormat::Png && dpi > 0)
        agsafeset(g.get(), const_cast<char *>("dpi"), QByteArray::number(dpi).data(), const_cast<char *>(""));
    GVC_t *gvc = context();
    // The network simplex that places the nodes across the ranks is given
    // at most 5 passes a node: a small graph is done long before, and a
    // graph of long back edges that took minutes takes a second.
    if (!agget(g.get(), const_cast<char *>("nslimit")) || !*agget(g.get(), const_cast<char *>("nslimit")))
        agsafeset(g.get(), const_cast<char *>("nslimit"), const_cast<char *>("5"), const_cast<char *>(""));
    StandardErrorCapture capture;
    if (gvLayout(gvc, g.get(), "dot") != 0) {
        if (error)
            *error = QString::fromUtf8(messages().trimmed());
        return {};
    }
    joinAmbiguousLabels(g.get());
    if (format == ImageFormat::Png && !fitsPng(g.get())) {
        gvFreeLayout(gvc, g.get());
        if (error)
            *error = tooLargeMessage();
        return {};
    }
    char *data = nullptr;
    unsigned int length = 0;
    const char *renderer = format == ImageFormat::Svg ? "svg" : format == ImageFormat::Png ? "png" : "pdf";
    const int status = gvRenderData(gvc, g.get(), renderer, &data, &length);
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
