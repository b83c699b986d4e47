#include "liteunit.h"

#include "ui_liteunit.h"

#include "resources/resources.h"

namespace lite {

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

TMainForm::TMainForm(QWidget *parent) : TMachineForm(reducedEdition(), parent), m_ui(new Ui::TMainForm)
{
    resources::init();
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

    attach(machineControls(ui, ui.ClientArea, ui.CodesMemo));
    // LoadProgBtn, SaveProgBtn, NewProgBtn and SpeedButton1 stay unconnected,
    // and the cells keep the panel's empty click: this edition has none of
    // their commands.

    FormCreate();
    ui.ProgNameEdit->setFocus();
}

TMainForm::~TMainForm() = default;

void TMainForm::showEvent(QShowEvent *event)
{
    TMachineForm::showEvent(event);
    // The window stays where it was placed; it only takes the keyboard when
    // it appears, as it would on Windows, also where no window manager hands
    // it over.
    activateWindow();
}

} // namespace lite
