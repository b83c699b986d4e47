#pragma once
// The about box: the title picture on a raised bevel, without a border,
// centred on the screen and shown modally; a click on the picture closes it.

#include <QDialog>
#include <memory>

namespace Ui {
class TAboutBox;
}

namespace about {

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    void AmblemClick();

    Ui::TAboutBox &ui() { return *m_ui; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TAboutBox> m_ui;
};

} // namespace about
