#pragma once
// The small window that shows how far a print job has got: its status, the
// job title and the page number. It lives only while a document with
// progress display is open; TLinePrinter creates, fills and removes it.

#include <QWidget>

class QFrame;
class QLabel;

namespace printing {

class TPrntProgDlg : public QWidget {
    Q_OBJECT
public:
    explicit TPrntProgDlg(QWidget *parent = nullptr);

    QFrame *Bevel;
    QLabel *lblStatus;
    QLabel *lblTitle;
    QLabel *lblPageNumDesc;
    QLabel *lblPageNumber;
};

} // namespace printing
