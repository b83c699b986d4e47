#pragma once
// The texts of varnok-graph, translated through Qt's translation (see
// cli/translation.h): Text::tr("...").

#include <QCoreApplication>

namespace graph {

class Text {
    Q_DECLARE_TR_FUNCTIONS(graph)
};

} // namespace graph
