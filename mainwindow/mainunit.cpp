#include "mainunit.h"

#include "ui_mainunit.h"

#include "about/aboutwinunit.h"
#include "codewindow/codewinunit.h"
#include "controls/accessible.h"
#include "platform/caretnotation.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/errorreport.h"
#include "platform/printer.h"
#include "platform/windowborder.h"
#include "printing/lineprnt.h"
#include "resources/resources.h"
#include "resources/svg.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>

using platform::reported;

namespace mainwindow {

namespace {

const QString kNewProgram = QStringLiteral("001,");
const QString kUntitled = QStringLiteral("isimsiz.vnk");
const QString kProgramFilter =
    QStringLiteral("Varnok kodu (*.vnk)|*.vnk|Metin dosyası (*.txt)|*.txt|Bütün dosyalar (*.*)|*.*");

void setupFileDialog(platform::FileDialog &dialog, const QString &title)
{
    dialog.Title = title;
    dialog.Filter = kProgramFilter;
    dialog.DefaultExt = QStringLiteral("vnk");
}

// The heading of a listing, set through the printer's font object itself:
// only these attributes change, and the line height stays as it was. The
// style is bold and nothing else; a style name (the font dialog sets one,
// and assigning the editor's font brings it in) would choose the face by
// itself, a bold italic one say, so it goes.
void setHeadingFont(platform::PrinterFont &font)
{
    font.setSize(12);
    font.font.setFamily(QStringLiteral("Arial"));
    font.font.setStyleName(QString());
    font.font.setBold(true);
    font.font.setItalic(false);
    font.font.setUnderline(false);
    font.font.setStrikeOut(false);
}

} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent), m_ui(new Ui::TMainForm)
{
    resources::init();
    controls::installAccessibleInterfaces();
    Ui::TMainForm &ui = *m_ui;
    // The layout's font, in pixels as the layout gives it, is the window's
    // before its controls exist: each control then lays out its text once,
    // in the font it shows, instead of once more when the font changes.
    setFont(pixelFont(QStringLiteral("Arial Narrow"), 11));
    ui.setupUi(this);

    // The menu bar speaks in the menus' own font, not in the layout's
    // narrow one. Every attribute is marked as set, so that the window's
    // font does not override it.
    QFont menuFont = QApplication::font(ui.FileMenu);
    menuFont.setResolveMask(QFont::AllPropertiesResolved);
    menuBar()->setFont(menuFont);
    // The client area is 520 x 313 below the menu bar.
    setFixedSize(520, menuBar()->heightForWidth(520) + 313);
    setWindowIcon(QIcon(resources::renderSvg(QStringLiteral(":/varnok.svg"), {32, 32}, 1)));

    ui.CodeMemo->setFont(pixelFont(QStringLiteral("Courier New"), 19, true));
    // The title picture under the editor is seen only while the editor is
    // hidden; drawing it costs a good part of the start-up, so it is drawn
    // when the editor is first hidden.
    ui.CodeMemo->installEventFilter(this);
    ui.Image->hide();

    m_panel = new MachinePanel(this, ui.ClientArea, ui.CodeMemo, Edition());
    connect(m_panel, &MachinePanel::cellClicked, this, reported([this] { PanelsClick(); }));
    m_document = std::make_unique<ProgramDocument>(ui.CodeMemo);

    connect(ui.PowerBtn, &QAbstractButton::clicked, this, reported([this] { PowerBtnClick(); }));
    connect(ui.ExitItem, &QAction::triggered, this, reported([this] { ExitItemClick(); }));
    connect(ui.GoItem, &QAction::triggered, this, reported([this] { PanelsClick(); }));
    connect(ui.ContentsItem, &QAction::triggered, this, reported([this] { ContentsItemClick(); }));
    connect(ui.AboutItem, &QAction::triggered, this, reported([this] { AboutItemClick(); }));
    connect(ui.PrintItem, &QAction::triggered, this, reported([this] { PrintItemClick(); }));
    connect(ui.PrinterSetupItem, &QAction::triggered, this, reported([this] { PrinterSetupItemClick(); }));

    setupFileDialog(LoadDialog, QStringLiteral("Program yükle..."));
    setupFileDialog(SaveDialog, QStringLiteral("Programı kaydet..."));
    FontDialog.Font = pixelFont(QStringLiteral("Courier New"), 19, true);
    FontDialog.Color = QApplication::palette().color(QPalette::Text);
    FontDialog.FixedPitchOnly = true;
    connect(ui.CodeMemo, &QPlainTextEdit::textChanged, this, reported([this] { CodeMemoChange(); }));
    connect(ui.NewItem, &QAction::triggered, this, reported([this] { NewItemClick(); }));
    connect(ui.LoadItem, &QAction::triggered, this, reported([this] { LoadItemClick(); }));
    connect(ui.SaveItem, &QAction::triggered, this, reported([this] { SaveItemClick(); }));
    connect(ui.SaveAsItem, &QAction::triggered, this, reported([this] { SaveAsItemClick(); }));
    connect(ui.NewProgBtn, &QAbstractButton::clicked, this, reported([this] { NewProgBtnClick(); }));
    connect(ui.LoadProgBtn, &QAbstractButton::clicked, this, reported([this] { LoadProgBtnClick(); }));
    connect(ui.SaveProgBtn, &QAbstractButton::clicked, this, reported([this] { SaveProgBtnClick(); }));
    connect(ui.CodeWindowItem, &QAction::triggered, this, reported([this] { CodeWindowItemClick(); }));
    connect(ui.FontItem, &QAction::triggered, this, reported([this] { FontItemClick(); }));
    connect(ui.DefaultFontItem, &QAction::triggered, this, reported([this] { DefaultFontItemClick(); }));

    FormCreate();
    ui.ProgNameEdit->setFocus();
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate()
{
    ScreenWidth = QGuiApplication::primaryScreen()->geometry().width();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->CodeMemo && event->type() == QEvent::Hide) {
        if (m_ui->Image->pixmap().isNull())
            m_ui->Image->setPixmap(resources::renderSvg(QStringLiteral(":/title.svg"), {400, 300}, devicePixelRatio()));
        m_ui->Image->show();
    }
    // Under the editor the picture is not seen, and a screen reader's
    // review of the screen does not find it there either.
    if (watched == m_ui->CodeMemo && event->type() == QEvent::Show)
        m_ui->Image->hide();
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// The main window goes to the top right corner of the screen.
void TMainForm::FormShow()
{
    placeWindows();
    m_placing = true;
    m_placings = 0;
    // The window manager frames the window once it is shown: the frame's
    // corner goes to the screen's corner again then.
    if (!m_frameWatched) {
        m_frameWatched = true;
        platform::onFrameKnown(this, [this] { checkPlacement(); });
    }
    m_document->forgetFileName();
    // The window takes the keyboard when it appears, also where no window
    // manager hands it over.
    activateWindow();
}

void TMainForm::placeWindows()
{
    // The frame is what the window manager says it puts round the window;
    // before the window is shown it says nothing, and the frame is taken to
    // be the window itself.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    m_placedFrame = frame;
    const int outerWidth = width() + frame.left() + frame.right();
    if (frame.isNull()) {
        // move() places the frame's corner, wherever the frame turns out
        // to be.
        move(ScreenWidth - outerWidth, 0);
    } else {
        // With the frame known the window itself goes inside it: a frame's
        // corner asked for is read by each window manager in its own way
        // (by the window's gravity), the window's own place is not.
        setGeometry(QRect(QPoint(ScreenWidth - outerWidth + frame.left(), frame.top()), size()));
    }
    // The code window takes the strip to the left, as high as this window.
    // It is not shown yet, so its frame is taken to be this one's: its outer
    // width is this window's left edge, and the two frames meet without
    // overlapping.
    if (CodeWindow) {
        CodeWindow->move(0, 0);
        CodeWindow->resize(ScreenWidth - outerWidth - (frame.left() + frame.right()), height());
    }
    m_codeFrame = QRect(0, 0, ScreenWidth - outerWidth, height() + frame.top() + frame.bottom());
}

void TMainForm::placeCodeWindow()
{
    // The code window's own frame may differ from this window's (a window
    // that can be resized has handles): once it is known, the code window is
    // fitted into its strip so that its whole frame is as wide as the strip
    // and as high as this window's frame.
    if (m_codeFitted || !CodeWindow || !CodeWindow->windowHandle())
        return;
    const QMargins frame = CodeWindow->windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    // The first time it is framed, the user cannot have moved it yet; a
    // window manager may have put it where it found room instead (openbox
    // takes a requested corner of 0,0 for no request at all).
    m_codeFitted = true;
    // The window itself inside the frame, as for the main window. Qt may
    // still take the window to be where it was asked to go, and a move
    // there would ask nothing of the window system: the window is moved by
    // a pixel first.
    const QRect inside = m_codeFrame.marginsRemoved(frame);
    CodeWindow->setGeometry(inside.translated(1, 0));
    CodeWindow->setGeometry(inside);
}

void TMainForm::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // A window manager may move the window again as it frames it; the
    // placement is looked at once the move has been taken in.
    if (m_placing)
        QTimer::singleShot(0, this, [this] { checkPlacement(); });
}

void TMainForm::checkPlacement()
{
    if (!m_placing || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    // Not framed yet: the window manager has still to say where the frame
    // goes.
    if (frame.isNull())
        return;
    const QPoint corner(ScreenWidth - (width() + frame.left() + frame.right()), 0);
    if (frame == m_placedFrame && frameGeometry().topLeft() == corner) {
        // Framed and in its corner: the placement is done, and a later move
        // is the user's.
        m_placing = false;
        return;
    }
    // A window manager that keeps the window elsewhere (a panel along the
    // top) is not argued with for ever.
    if (++m_placings > MaxPlacings) {
        m_placing = false;
        return;
    }
    placeWindows();
}

// Go to a cell: ask until the answer is a cell of the tape. Cancelling the
// box answers the head's own position, so it ends the loop with the head
// where it was.
void TMainForm::PanelsClick()
{
    // The head stays where the run has it; a screen reader hears why.
    if (m_panel->machine().isRunning()) {
        m_panel->announce(QStringLiteral("Git: makine çalışırken kafa taşınamaz; önce Durdur (F6)."));
        return;
    }
    for (int attempt = 0;; ++attempt) {
        if (attempt > 0)
            platform::messageDlg(machine::Machine::positionRangeMessage(), platform::MsgType::Warning,
                                 platform::MsgButtons::Ok);
        const QString answer = platform::inputBox(QStringLiteral("Git"), QStringLiteral("Gitmek istediğiniz konumu giriniz:"),
                                                  platform::intToStr(m_panel->machine().headPos()));
        const std::optional<qint32> value = platform::tryStrToInt(answer);
        if (value && *value >= 0 && *value < machine::TapeSize) {
            m_panel->moveHead(*value);
            return;
        }
    }
}

void TMainForm::PowerBtnClick()
{
    if (platform::messageDlg(QStringLiteral("Makineyi kaptmak istediğinizden emin misiniz?"),
                             platform::MsgType::Confirmation, platform::MsgButtons::YesNo)
        == platform::MsgResult::Yes) {
        close();
        return;
    }
    platform::messageDlg(QStringLiteral("Lütfen emin olmadığınız sürece basmayın."), platform::MsgType::Warning,
                         platform::MsgButtons::Ok);
}

void TMainForm::ExitItemClick()
{
    PowerBtnClick();
}

// A short help: what a rule line holds and what the run buttons do.
void TMainForm::ContentsItemClick()
{
    platform::messageDlg(
        QStringLiteral("Varnok, tek bantlı bir Turing makinesidir.\n\n"
                       "Programın her satırı bir kuraldır; alanlar sabit yerlerdedir:\n"
                       "1-3. karakter: durum numarası (örneğin 001)\n"
                       "5. karakter: okunan simge\n"
                       "7. karakter: yazılan simge\n"
                       "9. karakter: hareket (< sola, > sağa, başkası yerinde kalır)\n"
                       "11-13. karakter: sonraki durum ya da DUR\n"
                       "Örnek: 001,0,1,>,002\n\n"
                       "Boş simge 0'dır ve makine 1. durumda başlar. Bir durumun kuralları "
                       "art arda satırlarda durur; boş bir satır programı bitirir.\n\n"
                       "Çalıştır (F9): hız alanındaki aralıkla adım adım çalıştırır; hız 0 ise "
                       "sonuna kadar bir seferde. Yürü (F8): bir adım. Kır (F7): duraklatır. "
                       "Durdur (F6): makineyi durdurur. F5 makinenin konumunu, durumunu, "
                       "görünen hücreleri ve son raporu okur. Bir hücreye tıklamak ya da Git... komutu kafayı "
                       "istenen konuma götürür."),
        platform::MsgType::Information, platform::MsgButtons::Ok);
}

void TMainForm::AboutItemClick()
{
    if (AboutBox)
        AboutBox->exec();
}

void TMainForm::attachCodeWindow(codewindow::TCodeWindow *window)
{
    platform::onFrameKnown(window, [this] { placeCodeWindow(); });
    CodeWindow = window;
    if (window)
        window->MainCodeMemo = m_ui->CodeMemo;
}

// Shows whether the program changed in the code window's second panel.
void TMainForm::showModifiedMark()
{
    if (CodeWindow)
        CodeWindow->setModifiedMark(m_document->Modified());
}

// Any change of the editor's text, typed or made by a command.
void TMainForm::CodeMemoChange()
{
    if (document::isBeingEmptied(m_ui->CodeMemo))
        return;
    m_document->textChanged();
    showModifiedMark();
}

// New does not ask about unsaved changes, and leaves the program modified.
void TMainForm::NewItemClick()
{
    Ui::TMainForm &ui = *m_ui;
    ui.CodeMemo->setPlainText(kNewProgram);
    ui.ProgNameEdit->setText(kUntitled);
    if (!ui.CodeMemo->isHidden())
        ui.CodeMemo->setFocus();
    m_document->madeNew();
}

// Yes to the question saves first; a save cancelled in its dialog still
// goes on to the open dialog, a save that fails ends the load with its
// report. The file is read in full before anything changes.
void TMainForm::LoadItemClick()
{
    if (m_document->Modified()) {
        const platform::MsgResult answer =
            platform::messageDlg(QStringLiteral("Çalışmanızda yaptığınız değişiklikleri kaydetmek ister misiniz?"),
                                 platform::MsgType::Confirmation, platform::MsgButtons::YesNoCancel);
        if (answer == platform::MsgResult::Cancel)
            return;
        if (answer == platform::MsgResult::Yes)
            SaveItemClick();
    }
    if (!LoadDialog.Execute())
        return;
    loadFile(LoadDialog.FileName);
}

void TMainForm::loadFile(const QString &path)
{
    m_document->Load(path);
    const QFileInfo file(path);
    QDir::setCurrent(file.absolutePath());
    m_ui->ProgNameEdit->setText(file.fileName());
    showModifiedMark();
}

// The name in the field is a bare file name, so it is resolved against the
// current folder, which the dialogs leave at the folder chosen last.
void TMainForm::SaveItemClick()
{
    if (!m_document->HasFileName()) {
        SaveAsItemClick();
        return;
    }
    m_document->Save(m_ui->ProgNameEdit->text());
    showModifiedMark();
    m_panel->announce(QStringLiteral("Kaydedildi: ") + m_ui->ProgNameEdit->text());
}

void TMainForm::SaveAsItemClick()
{
    if (!SaveDialog.Execute())
        return;
    m_document->Save(SaveDialog.FileName, true);
    showModifiedMark();
    m_ui->ProgNameEdit->setText(QFileInfo(SaveDialog.FileName).fileName());
    m_panel->announce(QStringLiteral("Kaydedildi: ") + m_ui->ProgNameEdit->text());
}

// The code window edits a copy; this editor keeps its text, hidden, until
// the code window closes. Opening it again copies the text again.
void TMainForm::CodeWindowItemClick()
{
    if (!CodeWindow)
        return;
    m_ui->CodeMemo->hide();
    document::copyLines(m_ui->CodeMemo, CodeWindow->CodeMemo);
    CodeWindow->show();
    CodeWindow->raise();
    CodeWindow->activateWindow();
}

// The dialog opens with its own last choice, not with the editor's font.
void TMainForm::FontItemClick()
{
    if (!FontDialog.Execute())
        return;
    QList<QPlainTextEdit *> editors{m_ui->CodeMemo};
    if (CodeWindow)
        editors.append(CodeWindow->CodeMemo);
    for (QPlainTextEdit *editor : editors) {
        editor->setFont(FontDialog.Font);
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Text, FontDialog.Color);
        editor->setPalette(palette);
    }
}

// Courier New, 14 points, bold, in the system's window-text colour.
void TMainForm::DefaultFontItemClick()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(14);
    font.setBold(true);
    const QColor text = QApplication::palette().color(QPalette::Text);
    QList<QPlainTextEdit *> editors{m_ui->CodeMemo};
    if (CodeWindow)
        editors.append(CodeWindow->CodeMemo);
    for (QPlainTextEdit *editor : editors) {
        editor->setFont(font);
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Text, text);
        editor->setPalette(palette);
    }
}

// The listing's printer as the layout sets it up, made at the first listing
// or printer setup. The margins are clamped against the printer selected
// then. The component's own font is already plain Courier New; only its
// height and colour differ, and they are set in the printer's font object,
// not assigned, so the line height stays the one the component worked out
// for its own font.
printing::TLinePrinter &TMainForm::LinePrinter()
{
    if (m_linePrinter)
        return *m_linePrinter;
    m_linePrinter = new printing::TLinePrinter(this);
    m_linePrinter->setMarginTop(0.875f);
    m_linePrinter->setMarginBottom(0.875f);
    m_linePrinter->setMarginLeft(0.25f);
    platform::PrinterFont &printerFont = m_linePrinter->font();
    printerFont.setHeight(10);
    printerFont.color = QApplication::palette().color(QPalette::Text);
    return *m_linePrinter;
}

// The listing: the program name in a heading font, the program lines in the
// editor's font, and a dated closing line.
void TMainForm::PrintItemClick()
{
    printing::TLinePrinter &printer = LinePrinter();
    // A control character prints in caret notation rather than as a box
    // (a tab stays a tab, expanded to the tab stops).
    QStringList lines = m_document->lines();
    for (QString &line : lines)
        line = platform::caretNotation(line, true);
    printer.setLines(lines);
    // A listing that fails part-way is thrown away, so that the document
    // does not stay open and every later listing fail to begin.
    const bool wasPrinting = printer.printing();
    try {
        printer.beginDoc();
        printer.setAlignment(printing::taLeftJustify);
        setHeadingFont(printer.font());
        printer.writeLine(platform::caretNotation(m_ui->ProgNameEdit->text()));
        printer.setFont(editorFont());
        printer.writeLines(false);
        setHeadingFont(printer.font());
        printer.writeLine(QStringLiteral("Varnok kodu   Basım tarihi:")
                          + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
        printer.endDoc();
    } catch (...) {
        if (!wasPrinting && printer.printing())
            platform::Printer::instance().abort();
        throw;
    }
}

// What is chosen here is the shared printer's and applies to the next
// listing; the margins are not clamped again.
void TMainForm::PrinterSetupItemClick()
{
    // Set up against the printer selected before the setup, as at start-up.
    LinePrinter();
    PrinterSetupDlg.Execute();
}

// The editor's font as the printer takes it: a height in the editor's
// pixels and its text colour.
platform::PrinterFont TMainForm::editorFont() const
{
    platform::PrinterFont font;
    font.font = m_ui->CodeMemo->font();
    font.color = m_ui->CodeMemo->palette().color(QPalette::Text);
    font.pixelsPerInch = m_ui->CodeMemo->logicalDpiY();
    return font;
}

} // namespace mainwindow
