#pragma once
// The code window: a large editor of its own in which the whole program can
// be edited. It works on a copy of the main editor's text, taken when the
// main window opens it and written back when it closes.

#include <QWidget>
#include <array>

class QLabel;
class QPlainTextEdit;
class QStatusBar;

namespace controls {
class Announcer;
}

namespace codewindow {

class TCodeWindow : public QWidget {
    Q_OBJECT

public:
    explicit TCodeWindow(QWidget *parent = nullptr);
    ~TCodeWindow() override;

    // The editor's change: the line count into the first panel.
    void CodeMemoChange();
    // Closing hides the window; the main editor is shown again and gets the
    // lines of this one.
    void FormClose();

    // The second panel: "Değiştirildi" while the program has changes that
    // are not saved, empty otherwise.
    void setModifiedMark(bool modified);

    QPlainTextEdit *CodeMemo = nullptr;
    QStatusBar *StatusBar = nullptr;
    // The status bar's panels: [0] the line count, [1] the change mark.
    std::array<QLabel *, 2> Panels{};

    // The main window's editor, which owns the program text.
    QPlainTextEdit *MainCodeMemo = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_iconSet = false;
    controls::Announcer *m_announcer = nullptr;
};

} // namespace codewindow
