#pragma once
// DOT text laid out and drawn by the Graphviz library (libgvc), in the
// process: no Graphviz program is needed.

#include <QByteArray>
#include <QString>

namespace diagram {

enum class ImageFormat { Svg, Png, Pdf };

// Lays out `dot` with the dot layout and renders it: SVG, PNG at `dpi` dots
// an inch (0: Graphviz's 96), or a PDF of one page the graph's size. On
// failure returns an empty array and sets `error` to Graphviz's own message,
// or to tooLargeMessage() for a PNG picture of more pixels than can be
// drawn. Nothing Graphviz says reaches standard error.
QByteArray renderDot(const QByteArray &dot, ImageFormat format, QString *error = nullptr, int dpi = 0);
QString tooLargeMessage();

// Whether Graphviz reads `dot` as a graph; its node and edge counts.
bool parseDot(const QByteArray &dot, int *nodes = nullptr, int *edges = nullptr, QString *error = nullptr);

} // namespace diagram
