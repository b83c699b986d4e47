#pragma once
// The texts of this library, translated through Qt's translation (see
// translation.h): Text::tr("...").

#include <QCoreApplication>

namespace cli {

class Text {
    Q_DECLARE_TR_FUNCTIONS(cli)
};

} // namespace cli
