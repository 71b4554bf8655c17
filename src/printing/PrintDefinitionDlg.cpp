/*
 * The shared part of the report and label dialogs. The constructor makes the tab widget. A derived
 * dialog fills it with pages built by fieldListsPage, orientationBox and pageSizeBox, then calls
 * addButtons to lay everything out and connect the buttons. showOpening then shows its definition.
 * Print, preview and PDF all funnel into the derived run() with a Destination. showPageSize and
 * convertPageSize share m_lastSize, the size a custom choice starts from. done sends the settings
 * back and calls the closing hook on every way out.
 */
#include "PrintDefinitionDlg.h"

#include "controls/HelpPages.h"
#include "FieldLists.h"
#include "ReportPrinter.h"
#include "ReportUnits.h"

#include <QButtonGroup>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace printing {

PrintDefinitionDlg::PrintDefinitionDlg(const QString& title, int helpContext, const ReportFields& fields,
                                       dbase::Table& table, const QString& settingsFolder, QWidget* parent)
    : QDialog(parent), m_fields(fields), m_table(table), m_settingsFolder(settingsFolder), m_title(title),
      m_helpContext(helpContext)
{
    setWindowTitle(title);
    setProperty("helpContext", helpContext);
    // Pages exists before the derived constructor adds its pages; addButtons places it only
    // afterwards.
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
}

PrintDefinitionDlg::~PrintDefinitionDlg() = default;

void PrintDefinitionDlg::setSingleRecord(bool single)
{
    m_singleRecord = single;
    // The title is rebuilt from m_title each time, so repeated calls never stack the suffix.
    setWindowTitle(single ? m_title + QStringLiteral(" - One Record") : m_title);
}

void PrintDefinitionDlg::addButtons(const QString& pdfHint)
{
    // The layout goes on the dialog itself, so this runs once, after the pages are added.
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(Pages, 1);
    auto* wizard = new QHBoxLayout;
    PreviousButton = new QPushButton(QStringLiteral("<< P&revious"), this);
    PreviousButton->setObjectName(QStringLiteral("PreviousButton"));
    NextButton = new QPushButton(QStringLiteral("&Next >>"), this);
    NextButton->setObjectName(QStringLiteral("NextButton"));
    // With auto-default off on every button, Enter triggers only Print, the dialog's default.
    for (QPushButton* button : {PreviousButton, NextButton})
        button->setAutoDefault(false);
    wizard->addStretch();
    wizard->addWidget(PreviousButton);
    wizard->addWidget(NextButton);
    left->addLayout(wizard);
    layout->addLayout(left, 1);

    const auto button = [this](const QString& text, const QString& hint, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    PrintButton =
        button(QStringLiteral("&Print"), QStringLiteral("Print Report On Selected Printer"), "PrintButton");
    CloseButton = button(QStringLiteral("&Close"), QStringLiteral("Close This Window"), "CloseButton");
    HelpButton = button(QStringLiteral("&Help"), QString(), "HelpButton");
    LoadButton =
        button(QStringLiteral("&Load"), QStringLiteral("Load Report Template From Disk File"), "LoadButton");
    SaveButton =
        button(QStringLiteral("&Save"), QStringLiteral("Save Report Template To Disk File"), "SaveButton");
    PreviewButton =
        button(QStringLiteral("Pre&view"), QStringLiteral("Preview Report On Screen"), "PreviewButton");
    SelectButton = button(QStringLiteral("S&elect"), QStringLiteral("Select Printer"), "SelectButton");
    PdfButton = button(QStringLiteral("PD&F..."), pdfHint, "PdfButton");
    PrintButton->setDefault(true);
    auto* column = new QVBoxLayout;
    for (QPushButton* b : {PrintButton, CloseButton, HelpButton, LoadButton, SaveButton, PreviewButton,
                           SelectButton, PdfButton})
        column->addWidget(b);
    column->addStretch();
    layout->addLayout(column);

    // The bool that print() returns is dropped by the connection.
    connect(PrintButton, &QPushButton::clicked, this, &PrintDefinitionDlg::print);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [this] { help::showContext(m_helpContext); });
    connect(LoadButton, &QPushButton::clicked, this, &PrintDefinitionDlg::loadTemplate);
    connect(SaveButton, &QPushButton::clicked, this, &PrintDefinitionDlg::saveAsTemplate);
    connect(PreviewButton, &QPushButton::clicked, this, &PrintDefinitionDlg::preview);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectPrinter(this); });
    connect(PdfButton, &QPushButton::clicked, this, &PrintDefinitionDlg::choosePdf);
    // showPageTab hides Previous on the first tab and Next on the last, which keeps these steps
    // within the tabs.
    connect(PreviousButton, &QPushButton::clicked, this,
            [this] { Pages->setCurrentIndex(Pages->currentIndex() - 1); });
    connect(NextButton, &QPushButton::clicked, this,
            [this] { Pages->setCurrentIndex(Pages->currentIndex() + 1); });
    // Clicking a tab directly also updates the wizard buttons.
    connect(Pages, &QTabWidget::currentChanged, this, &PrintDefinitionDlg::showPageTab);
}

void PrintDefinitionDlg::showOpening()
{
    // The definition is shown before its first lines are selected. showPageTab is called directly
    // because setCurrentIndex(0) emits currentChanged only when the index actually changes.
    showDefinition();
    Lists->selectFirstLines();
    Pages->setCurrentIndex(0);
    showPageTab(0);
    definitionShown();
}

void PrintDefinitionDlg::showPageTab(int index)
{
    const bool first = index == 0;
    const bool last = index == Pages->count() - 1;
    PreviousButton->setVisible(!first);
    NextButton->setVisible(!last);
    // Focus moves to the wizard button that stays visible.
    if (first)
        NextButton->setFocus();
    else if (last)
        PreviousButton->setFocus();
}

void PrintDefinitionDlg::updateButtons()
{
    // These buttons need at least one included field. Close, Help, Load and Select stay enabled.
    for (QPushButton* button : {PrintButton, PreviewButton, PdfButton, SaveButton})
        button->setEnabled(Lists->anyIncluded());
}

// --- Parts of the pages -------------------------------------------------------------------------------

QWidget* PrintDefinitionDlg::fieldListsPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    // Lists is set here, so this page must exist before addButtons and showOpening use Lists.
    Lists = new FieldLists(m_fields, QStringLiteral("Data Fields Selected For Report"), page);
    outer->addWidget(Lists);
    connect(Lists, &FieldLists::changed, this, &PrintDefinitionDlg::updateButtons);
    return page;
}

QGroupBox* PrintDefinitionDlg::orientationBox(QWidget* parent)
{
    QGroupBox* box = nullptr;
    // RadioGroup fills in box, whose layout takes the picture next. showOrientation reads id 1 as
    // landscape.
    OrientationGroup = RadioGroup(parent, box, QStringLiteral("Page Orientation"),
                                  {QStringLiteral("Portrait"), QStringLiteral("Landscape")},
                                  QStringLiteral("Select Page Orientation"), "OrientationGroup");
    OrientationPicture = new QLabel(box);
    OrientationPicture->setObjectName(QStringLiteral("OrientationPicture"));
    box->layout()->addWidget(OrientationPicture);
    return box;
}

QGroupBox* PrintDefinitionDlg::pageSizeBox(QWidget* parent, const QStringList& sizes,
                                           const std::function<QLineEdit*(QWidget*, const char*)>& numberEdit)
{
    auto* size = new QGroupBox(QStringLiteral("Page Size in Units"), parent);
    auto* sizeLayout = new QGridLayout(size);
    QGroupBox* sizeBox = nullptr;
    PageSizeGroup =
        RadioGroup(size, sizeBox, QString(), sizes,
                   QStringLiteral("Some Page Sizes may not be accepted by your Printer"), "PageSizeGroup");
    // The choice spans both columns above the edits; the sheet picture takes a third column over
    // all three rows.
    sizeLayout->addWidget(sizeBox, 0, 0, 1, 2);
    PageWidthEdit = numberEdit(size, "PageWidthEdit");
    PageHeightEdit = numberEdit(size, "PageHeightEdit");
    sizeLayout->addWidget(new QLabel(QStringLiteral("Width:"), size), 1, 0);
    sizeLayout->addWidget(PageWidthEdit, 1, 1);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Height:"), size), 2, 0);
    sizeLayout->addWidget(PageHeightEdit, 2, 1);
    SheetPicture = new QLabel(size);
    SheetPicture->setObjectName(QStringLiteral("SheetPicture"));
    sizeLayout->addWidget(SheetPicture, 0, 2, 3, 1);
    return size;
}

// --- Orientation, page size, units and fonts ----------------------------------------------------------

bool PrintDefinitionDlg::centimetres() const
{
    // UnitsGroup is created by the derived dialog; id 1 means centimetres.
    return UnitsGroup->checkedId() == 1;
}

void PrintDefinitionDlg::showOrientation(int orientation)
{
    const bool landscape = orientation == 1;
    OrientationPicture->setProperty("sheet",
                                    landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    // The picture is a letter sheet, turned for landscape.
    OrientationPicture->setPixmap(SheetDrawing(landscape ? QSizeF(11, 8.5) : QSizeF(8.5, 11)));
}

void PrintDefinitionDlg::showPageSize(int option, bool custom, const QString& sheet)
{
    // A custom choice keeps m_lastSize, so switching from Letter to custom leaves Letter's numbers
    // in the edits, now editable.
    if (!custom)
        m_lastSize = shownPageSize(option, centimetres());
    PageWidthEdit->setText(GeneralNumberText(m_lastSize.width()));
    PageHeightEdit->setText(GeneralNumberText(m_lastSize.height()));
    for (QLineEdit* edit : {PageWidthEdit, PageHeightEdit})
        SetEditable(edit, custom);
    SheetPicture->setProperty("sheet", sheet);
    if (sheet.isEmpty())
        SheetPicture->clear();
    else
        SheetPicture->setPixmap(SheetDrawing(sheet == QLatin1String("legal")      ? QSizeF(8.5, 14)
                                             : sheet == QLatin1String("envelope") ? QSizeF(9.5, 4.125)
                                                                                  : QSizeF(8.5, 11)));
}

void PrintDefinitionDlg::convertPageSize(bool toCentimetres, double factor)
{
    const int size = PageSizeGroup->checkedId();
    // A4 in either unit, and Letter or Legal when going to inches, are set afresh from
    // shownPageSize instead of being multiplied. Other cases, such as Letter going to centimetres,
    // are converted by factor.
    if (size == A4 || (!toCentimetres && (size == Letter || size == Legal))) {
        m_lastSize = shownPageSize(size, toCentimetres);
        PageWidthEdit->setText(GeneralNumberText(m_lastSize.width()));
        PageHeightEdit->setText(GeneralNumberText(m_lastSize.height()));
    } else {
        for (QLineEdit* edit : {PageWidthEdit, PageHeightEdit})
            edit->setText(GeneralNumberText(ParseNumberText(edit->text()) * factor));
        m_lastSize *= factor;
    }
}

void PrintDefinitionDlg::chooseFont(QFont& font)
{
    QFontDialog dialog(font, this);
    // The chosen font is taken only when the dialog is accepted and its family passes
    // isStorableText; otherwise font is unchanged.
    if (dialog.exec() == QDialog::Accepted && messages::isStorableText(this, dialog.selectedFont().family()))
        font = dialog.selectedFont();
}

// --- Templates and runs -------------------------------------------------------------------------------

void PrintDefinitionDlg::loadTemplate()
{
    // When no template is taken, nothing shown changes.
    if (!chooseTemplate())
        return;
    showDefinition();
    // If the tab was already 0, no signal fires, but the wizard buttons are already set for it.
    Pages->setCurrentIndex(0);
    Lists->selectFirstLines();
    definitionShown();
}

bool PrintDefinitionDlg::print()
{
    // Printer and preview runs need no path.
    return run(Destination::Printer, QString());
}

bool PrintDefinitionDlg::preview()
{
    return run(Destination::Preview, QString());
}

bool PrintDefinitionDlg::printToPdf(const QString& path)
{
    return run(Destination::Pdf, path);
}

void PrintDefinitionDlg::choosePdf()
{
    const QString path = ChoosePdfFile(this);
    // An empty path means the file choice was cancelled.
    if (!path.isEmpty())
        printToPdf(path);
}

void PrintDefinitionDlg::done(int result)
{
    // Settings are taken before the closing hook runs, so the hook sees them. This covers accept,
    // Close, Escape and the window's close box.
    takeSettings();
    if (closing)
        closing();
    QDialog::done(result);
}

} // namespace printing
