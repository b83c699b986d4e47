#pragma once
// The reduced edition's main window: the machine panel alone, without menu,
// code window, document commands, printing, go-to, power-off or about box.
// The document and power buttons are there and do nothing. Its machine holds
// the head on the end cell of the tape instead of stopping, and every run is
// a timed one.

#include "machinepanel.h"

#include <QMainWindow>

#include <memory>

namespace mainwindow::lite {

namespace Ui {
class TMainForm;
}

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    Ui::TMainForm &ui() { return *m_ui; }
    MachinePanel &panel() { return *m_panel; }

    // Where the window stands on the screen, for good.
    static constexpr int DesignLeft = 200;
    static constexpr int DesignTop = 109;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TMainForm> m_ui;
    MachinePanel *m_panel = nullptr;
};

} // namespace mainwindow::lite
