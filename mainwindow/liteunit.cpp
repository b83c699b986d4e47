#include "liteunit.h"

#include "ui_liteunit.h"

#include "controls/accessible.h"
#include "resources/resources.h"

namespace mainwindow::lite {

namespace {

Edition reducedEdition()
{
    Edition edition;
    edition.tapeEnds = machine::TapeEnds::Hold;
    edition.speedZeroRunsToEnd = false;
    edition.cellBevel = controls::Panel::bvNone;
    return edition;
}

} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent), m_ui(new Ui::TMainForm)
{
    resources::init();
    controls::installAccessibleInterfaces();
    // A screen reader tells the editions apart by the application's name;
    // the window's caption stays the one both editions have.
    controls::setAccessibleApplicationName(QStringLiteral("VarnokLite"));
    Ui::TMainForm &ui = *m_ui;
    ui.setupUi(this);

    // No menu bar: the client area is the whole window. The window carries
    // no icon of its own, so the system's generic one is shown.
    setFixedSize(520, 305);
    move(DesignLeft, DesignTop);

    setFont(pixelFont(QStringLiteral("Arial Narrow"), 11));
    // The editor's font is black in the Western character set, which in Qt
    // is the font itself with a black text colour.
    ui.CodesMemo->setFont(pixelFont(QStringLiteral("Courier New"), 19, true));
    QPalette codesPalette = ui.CodesMemo->palette();
    codesPalette.setColor(QPalette::Text, Qt::black);
    ui.CodesMemo->setPalette(codesPalette);

    m_panel = new MachinePanel(this, ui.ClientArea, ui.CodesMemo, reducedEdition());
    // LoadProgBtn, SaveProgBtn, NewProgBtn and SpeedButton1 stay unconnected,
    // and so does a click on a cell: this edition has none of their commands.
    // The buttons look as in the full edition; a screen reader hears that
    // they cannot be used.
    for (controls::SpeedButton *inert : {ui.LoadProgBtn, ui.SaveProgBtn, ui.NewProgBtn, ui.SpeedButton1})
        inert->setInert(true);

    ui.ProgNameEdit->setFocus();
}

TMainForm::~TMainForm() = default;

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The window stays where it was placed; it only takes the keyboard when
    // it appears, also where no window manager hands it over.
    activateWindow();
}

} // namespace mainwindow::lite
