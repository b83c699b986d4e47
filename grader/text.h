#pragma once
// The grader's own texts: English in the source, Turkish through the
// translation when the user's language is Turkish. The machine's texts (the
// stop reasons, "Stream yazma hatası.") stay as the machine says them.

#include <QCoreApplication>

namespace grader {

class Text {
    Q_DECLARE_TR_FUNCTIONS(grade)
};

} // namespace grader
