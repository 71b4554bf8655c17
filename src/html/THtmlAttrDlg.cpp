// "Define Attributes": its five pages, filling them from the copies and storing them back.
#include "THtmlAttrDlg.h"

#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"
#include "HtmlColorBox.h"
#include "HtmlTextMenu.h"
#include "pictures/TMultiImgControl.h"
#include "ProjectTexts.h"
#include "TextAttrControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace html {

namespace {

// Each picture control gets this fixed size, so the page layout does not follow the picture's own
// size.
constexpr int pictureWidth = 210;
constexpr int pictureHeight = 130;

QCheckBox* checkBox(const QString& caption, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

HtmlColorBox* colorBox(const char* name, QWidget* parent)
{
    auto* box = new HtmlColorBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QSpinBox* spinBox(int low, int high, const char* name, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    return spin;
}

QComboBox* choiceBox(const QStringList& choices, const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(choices);
    return box;
}

QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(255);
    return edit;
}

TMultiImgControl* pictureControl(const char* name, QWidget* parent)
{
    auto* control = new TMultiImgControl(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setFixedSize(pictureWidth, pictureHeight);
    return control;
}

QPushButton* pushButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, a focused button does not take over the Enter key, so Enter stays with
    // OK, the one default button.
    b->setAutoDefault(false);
    return b;
}

QStringList textLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    // An empty memo gives an empty list, not one empty line: splitting "" would give [""], while
    // "a\nb" gives ["a", "b"].
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// A menu keeps a text attribute group without centring.
THtmlTextAttr menuAttr(const THtmlMenu& menu)
{
    // Seven members are copied one at a time; every other member keeps THtmlTextAttr's default.
    THtmlTextAttr attr;
    attr.Color = menu.Color;
    attr.Style = menu.Style;
    attr.Size = menu.Size;
    attr.FontName = menu.FontName;
    attr.Bold = menu.Bold;
    attr.Italic = menu.Italic;
    attr.Underline = menu.Underline;
    return attr;
}

} // namespace

// m_project and m_page are copies made here; every edit, the menus included, lands in them and
// never in the caller's objects.
THtmlAttrDlg::THtmlAttrDlg(const THtmlData& project, const TPageData& page, int part, QWidget* parent)
    : QDialog(parent), m_project(project), m_page(page), m_part(part)
{
    setObjectName(QStringLiteral("HtmlAttrDlg"));
    setWindowTitle(QStringLiteral("Define Attributes"));
    auto* layout = new QHBoxLayout(this);
    // The order of the addWidget calls fixes each page's stack index, which the page constants
    // passed to setCurrentIndex and compared with currentIndex must match.
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->addWidget(buildAttributesPage());
    Pages->addWidget(buildHeaderPage());
    Pages->addWidget(buildBodyPage());
    Pages->addWidget(buildIndexPage());
    Pages->addWidget(buildMenuPage());
    layout->addWidget(Pages, 1);
    auto* buttons = new QVBoxLayout;
    OkButton = pushButton(QStringLiteral("OK"), "OkButton", this);
    OkButton->setToolTip(QStringLiteral("Generate HTML Report"));
    OkButton->setDefault(true);
    CancelButton = pushButton(QStringLiteral("Cancel"), "CancelButton", this);
    CancelButton->setToolTip(QStringLiteral("Cancel HTML Report"));
    HelpButton = pushButton(QStringLiteral("&Help"), "HelpButton", this);
    HelpButton->setToolTip(QStringLiteral("Display Help Window"));
    for (QPushButton* b : {OkButton, CancelButton, HelpButton})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &THtmlAttrDlg::okClicked);
    connect(CancelButton, &QPushButton::clicked, this, &THtmlAttrDlg::cancelClicked);
    // The lambda asks for the context at click time, so the help follows whichever page is showing
    // then.
    connect(HelpButton, &QPushButton::clicked, this, [this] { help::showContext(helpContext()); });

    // Header and footer share one page; for the footer only the frame title changes, and
    // dataToControls and controlsToData pick the Footer member by the same test.
    if (m_part == FooterPart)
        HeaderFrame->setTitle(QStringLiteral("Page Footer:"));
    // Parts map to pages by position: parts 1 and 2 both open the header/footer page, part 3 opens
    // the body page, and a part outside 0 to IndexPart opens the attributes page.
    const int shown[] = {AttributesPage, HeaderFooterPage, HeaderFooterPage, BodyPage, IndexPage};
    Pages->setCurrentIndex(m_part >= 0 && m_part <= IndexPart ? shown[m_part] : AttributesPage);
    HtmlTextMenu::Attach(TextEdit, m_part == FooterPart ? QStringLiteral("Expanded Footer")
                                                        : QStringLiteral("Expanded Header"));
    // Filled last, once every control exists; the value changes fire the visibility slots
    // connected above, and dataToControls ends with its own applyVisibility call.
    dataToControls();
}

THtmlAttrDlg::~THtmlAttrDlg() = default;

QWidget* THtmlAttrDlg::buildAttributesPage()
{
    // Page widgets are made without a parent; adding them to the stack gives them one.
    auto* page = new QGroupBox(QStringLiteral("Page Attributes:"));
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Background Color:"), page), 0, 0);
    BgColorBox = colorBox("BgColorBox", page);
    grid->addWidget(BgColorBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("HTML Page Title:"), page), 1, 0);
    PageTitleEdit = lineEdit("PageTitleEdit", page);
    grid->addWidget(PageTitleEdit, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Background Graphic:"), page), 2, 0);
    BgPicture = pictureControl("BgPicture", page);
    grid->addWidget(BgPicture, 3, 0, 1, 2);
    auto* meta = new QVBoxLayout;
    meta->addWidget(new QLabel(QStringLiteral("Keywords META TAG:"), page));
    KeywordsEdit = new QPlainTextEdit(page);
    KeywordsEdit->setObjectName(QStringLiteral("KeywordsEdit"));
    KeywordsEdit->setToolTip(QStringLiteral("Enter One Keyword per Line"));
    meta->addWidget(KeywordsEdit);
    meta->addWidget(new QLabel(QStringLiteral("Description META TAG:"), page));
    MetaDescriptionEdit = new QPlainTextEdit(page);
    MetaDescriptionEdit->setObjectName(QStringLiteral("MetaDescriptionEdit"));
    MetaDescriptionEdit->setToolTip(QStringLiteral("Enter a description of your Web Page here"));
    meta->addWidget(MetaDescriptionEdit);
    grid->addLayout(meta, 2, 2, 2, 1);
    PrologCheck =
        checkBox(QStringLiteral("Include HTML Prolog/Epilog (<HTML>,<HEAD>,<TITLE>)"), "PrologCheck", page);
    grid->addWidget(PrologCheck, 4, 0, 1, 3);

    auto* links = new QGroupBox(QStringLiteral("URL Link Colors"), page);
    auto* linkRow = new QHBoxLayout(links);
    LinkColorBox = colorBox("LinkColorBox", links);
    VLinkColorBox = colorBox("VLinkColorBox", links);
    ALinkColorBox = colorBox("ALinkColorBox", links);
    // Each pair puts a caption label before its colour box in the one row.
    for (const auto& [caption, box] :
         {std::pair{"Link:", LinkColorBox}, std::pair{"Visited Link:", VLinkColorBox},
          std::pair{"Active Link:", ALinkColorBox}}) {
        linkRow->addWidget(new QLabel(QString::fromLatin1(caption), links));
        linkRow->addWidget(box);
    }
    grid->addWidget(links, 5, 0, 1, 3);

    // The margins group is shown only while this box is checked (see applyVisibility).
    EmbedCheck = checkBox(QStringLiteral("Embed Page In Table (check if you want to create Menu)"),
                          "EmbedCheck", page);
    grid->addWidget(EmbedCheck, 6, 0, 1, 3);
    MarginsBox = new QGroupBox(page);
    MarginsBox->setObjectName(QStringLiteral("MarginsBox"));
    auto* margins = new QGridLayout(MarginsBox);
    margins->addWidget(new QLabel(QStringLiteral("Page Left Margin (pixels):"), MarginsBox), 0, 0);
    LeftMarginSpin = spinBox(0, 9999, "LeftMarginSpin", MarginsBox);
    margins->addWidget(LeftMarginSpin, 0, 1);
    LeftMarginColorCheck = checkBox(QStringLiteral("Left Margin Color:"), "LeftMarginColorCheck", MarginsBox);
    margins->addWidget(LeftMarginColorCheck, 0, 2);
    LeftMarginColorBox = colorBox("LeftMarginColorBox", MarginsBox);
    margins->addWidget(LeftMarginColorBox, 0, 3);
    margins->addWidget(new QLabel(QStringLiteral("Page Top Margin (pixels):"), MarginsBox), 1, 0);
    TopMarginSpin = spinBox(0, 9999, "TopMarginSpin", MarginsBox);
    margins->addWidget(TopMarginSpin, 1, 1);
    TopMarginColorCheck = checkBox(QStringLiteral("Top Margin Color:"), "TopMarginColorCheck", MarginsBox);
    margins->addWidget(TopMarginColorCheck, 1, 2);
    TopMarginColorBox = colorBox("TopMarginColorBox", MarginsBox);
    margins->addWidget(TopMarginColorBox, 1, 3);
    margins->addWidget(new QLabel(QStringLiteral("Page Menu:"), MarginsBox), 2, 0);
    // The entry order gives the indices compared with TPageData's menu kinds, and MenuKind is
    // stored as that index.
    MenuKindBox = choiceBox({QStringLiteral("No Menu"), QStringLiteral("Horizontal Menu"),
                             QStringLiteral("Vertical Menu"), QStringLiteral("Both Menus")},
                            "MenuKindBox", MarginsBox);
    margins->addWidget(MenuKindBox, 2, 1);
    // Enabled only when a kind other than No Menu is chosen; it opens the menu page inside this
    // dialog.
    EditMenuButton = pushButton(QStringLiteral("Create/Edit Menu"), "EditMenuButton", MarginsBox);
    margins->addWidget(EditMenuButton, 2, 2, 1, 2);
    grid->addWidget(MarginsBox, 7, 0, 1, 3);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(2, 1);

    // Each setting that changes what is shown re-runs applyVisibility, which recomputes every
    // shown state from the controls.
    connect(EmbedCheck, &QCheckBox::toggled, this, &THtmlAttrDlg::applyVisibility);
    connect(MenuKindBox, &QComboBox::currentIndexChanged, this, &THtmlAttrDlg::applyVisibility);
    connect(EditMenuButton, &QPushButton::clicked, this, &THtmlAttrDlg::openMenuEditor);
    return page;
}

QWidget* THtmlAttrDlg::buildHeaderPage()
{
    // Kept as a member so the constructor can retitle it for footers.
    HeaderFrame = new QGroupBox(QStringLiteral("Page Header:"));
    auto* outer = new QVBoxLayout(HeaderFrame);
    auto* source = new QHBoxLayout;
    source->addWidget(new QLabel(QStringLiteral("Source:"), HeaderFrame));
    // Entry indices equal THFData::SourceKind: 0 for defined attributes, 1 for an HTML file.
    SourceBox = choiceBox({QStringLiteral("Defined Attributes"), QStringLiteral("HTML File")}, "SourceBox",
                          HeaderFrame);
    source->addWidget(SourceBox);
    source->addStretch();
    outer->addLayout(source);

    // FilePanel and DefinedPanel are alternatives; applyVisibility shows one or the other by the
    // chosen source.
    FilePanel = new QWidget(HeaderFrame);
    FilePanel->setObjectName(QStringLiteral("FilePanel"));
    auto* file = new QHBoxLayout(FilePanel);
    file->addWidget(new QLabel(QStringLiteral("HTML File Name:"), FilePanel));
    HtmlFileEdit = lineEdit("HtmlFileEdit", FilePanel);
    file->addWidget(HtmlFileEdit, 1);
    SelectFileButton = pushButton(QStringLiteral("Select"), "SelectFileButton", FilePanel);
    file->addWidget(SelectFileButton);
    outer->addWidget(FilePanel);

    DefinedPanel = new QWidget(HeaderFrame);
    DefinedPanel->setObjectName(QStringLiteral("DefinedPanel"));
    auto* grid = new QGridLayout(DefinedPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(QStringLiteral("Title:"), DefinedPanel));
    HeaderTitleEdit = lineEdit("HeaderTitleEdit", DefinedPanel);
    title->addWidget(HeaderTitleEdit, 1);
    grid->addLayout(title, 0, 0, 1, 2);
    TextAttrControls::Captions titleCaptions{
        QStringLiteral("Title Color:"), QStringLiteral("Title Style:"), QStringLiteral("Title Font Size:"),
        QStringLiteral("Title Font Name:"), QStringLiteral("Title Attributes:")};
    TitleAttr =
        new TextAttrControls(QStringLiteral("Title"), TextAttrControls::All, titleCaptions, DefinedPanel);
    grid->addWidget(TitleAttr, 1, 0);
    auto* picture = new QGridLayout;
    picture->addWidget(new QLabel(QStringLiteral("Picture:"), DefinedPanel), 0, 0);
    HeaderPicture = pictureControl("HeaderPicture", DefinedPanel);
    picture->addWidget(HeaderPicture, 1, 0, 1, 2);
    picture->addWidget(new QLabel(QStringLiteral("Picture Alignment:"), DefinedPanel), 2, 0);
    // Indices 0 to 3 equal THFData::Alignment, Left to Below Title, and are stored as they are.
    PictureAlignBox = choiceBox({QStringLiteral("Left"), QStringLiteral("Right"),
                                 QStringLiteral("Above Title"), QStringLiteral("Below Title")},
                                "PictureAlignBox", DefinedPanel);
    picture->addWidget(PictureAlignBox, 2, 1);
    grid->addLayout(picture, 1, 1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Text:"), DefinedPanel), 2, 0);
    // This edit gets the HTML text menu in the constructor.
    TextEdit = new QPlainTextEdit(DefinedPanel);
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    TextEdit->setMinimumHeight(70);
    grid->addWidget(TextEdit, 3, 0, 1, 2);
    TextAttrControls::Captions textCaptions{
        QStringLiteral("Text Color:"), QStringLiteral("Text Style:"), QStringLiteral("Text Font Size:"),
        QStringLiteral("Text Font Name:"), QStringLiteral("Text Attributes:")};
    TextAttr =
        new TextAttrControls(QStringLiteral("Text"), TextAttrControls::All, textCaptions, DefinedPanel);
    grid->addWidget(TextAttr, 4, 0);
    outer->addWidget(DefinedPanel, 1);
    outer->addStretch();

    connect(SourceBox, &QComboBox::currentIndexChanged, this, &THtmlAttrDlg::applyVisibility);
    connect(SelectFileButton, &QPushButton::clicked, this, &THtmlAttrDlg::chooseHtmlFile);
    return HeaderFrame;
}

QWidget* THtmlAttrDlg::buildBodyPage()
{
    auto* page = new QGroupBox(QStringLiteral("Page Body:"));
    auto* outer = new QVBoxLayout(page);
    auto* format = new QHBoxLayout;
    format->addWidget(new QLabel(QStringLiteral("Body Format:"), page));
    // Switching the format swaps the plain options for the table options.
    BodyFormatBox = choiceBox({QStringLiteral("Plain"), QStringLiteral("Tabular")}, "BodyFormatBox", page);
    format->addWidget(BodyFormatBox);
    format->addStretch();
    outer->addLayout(format);

    // The plain body's options take the place of the table's.
    PlainOptionsBox = new QGroupBox(QStringLiteral("Options:"), page);
    PlainOptionsBox->setObjectName(QStringLiteral("PlainOptionsBox"));
    auto* plain = new QVBoxLayout(PlainOptionsBox);
    FieldLabelsCheck =
        checkBox(QStringLiteral("Include Headers/Field Labels"), "FieldLabelsCheck", PlainOptionsBox);
    SeparateRecordsCheck =
        checkBox(QStringLiteral("Separate Records With Rule"), "SeparateRecordsCheck", PlainOptionsBox);
    plain->addWidget(FieldLabelsCheck);
    plain->addWidget(SeparateRecordsCheck);
    outer->addWidget(PlainOptionsBox);

    TableOptionsBox = new QGroupBox(QStringLiteral("Table Options:"), page);
    TableOptionsBox->setObjectName(QStringLiteral("TableOptionsBox"));
    auto* table = new QGridLayout(TableOptionsBox);
    table->addWidget(new QLabel(QStringLiteral("Border Width:"), TableOptionsBox), 0, 0);
    BorderWidthSpin = spinBox(0, 9, "BorderWidthSpin", TableOptionsBox);
    BorderWidthSpin->setSuffix(QStringLiteral(" pixels"));
    table->addWidget(BorderWidthSpin, 0, 1);
    ColumnHeadersCheck = checkBox(QStringLiteral("Column Headers"), "ColumnHeadersCheck", TableOptionsBox);
    table->addWidget(ColumnHeadersCheck, 0, 2);
    table->addWidget(new QLabel(QStringLiteral("Table Width:"), TableOptionsBox), 1, 0);
    // Index 1 shows the percent spin, index 2 the pixel spin, and index 0 neither.
    TableWidthBox = choiceBox(
        {QStringLiteral("As Needed"), QStringLiteral("% Of Screen Width"), QStringLiteral("In Pixels")},
        "TableWidthBox", TableOptionsBox);
    TableWidthBox->setToolTip(QStringLiteral("Browsers respect Table Width attribute ONLY if Possible"));
    table->addWidget(TableWidthBox, 1, 1);
    // Both width values are kept whichever mode is chosen: 10 to 100 percent and 20 to 10000
    // pixels.
    WidthPercentSpin = spinBox(10, 100, "WidthPercentSpin", TableOptionsBox);
    WidthPercentSpin->setSuffix(QStringLiteral(" %"));
    WidthPixelsSpin = spinBox(20, 10000, "WidthPixelsSpin", TableOptionsBox);
    auto* width = new QHBoxLayout;
    width->addWidget(WidthPercentSpin);
    width->addWidget(WidthPixelsSpin);
    table->addLayout(width, 1, 2);
    TransparentTableCheck =
        checkBox(QStringLiteral("Transparent Table"), "TransparentTableCheck", TableOptionsBox);
    TableCenteredCheck = checkBox(QStringLiteral("Table Centered"), "TableCenteredCheck", TableOptionsBox);
    AlternateRowsCheck =
        checkBox(QStringLiteral("Alternate Row Colors"), "AlternateRowsCheck", TableOptionsBox);
    table->addWidget(TransparentTableCheck, 2, 0);
    table->addWidget(TableCenteredCheck, 2, 1);
    table->addWidget(AlternateRowsCheck, 2, 2);
    outer->addWidget(TableOptionsBox);

    // Shown only when the project's GroupBy1 is nonzero, decided once when the dialog fills.
    GroupHeaderBox = new QGroupBox(QStringLiteral("Group Header Attributes:"), page);
    GroupHeaderBox->setObjectName(QStringLiteral("GroupHeaderBox"));
    auto* group = new QVBoxLayout(GroupHeaderBox);
    GroupHeaderAttr =
        new TextAttrControls(QStringLiteral("GroupHeader"), TextAttrControls::All, {}, GroupHeaderBox);
    group->addWidget(GroupHeaderAttr);
    DisplayGroupHeaderCheck =
        checkBox(QStringLiteral("Display Group Header"), "DisplayGroupHeaderCheck", GroupHeaderBox);
    group->addWidget(DisplayGroupHeaderCheck);
    outer->addWidget(GroupHeaderBox);
    outer->addStretch();

    connect(BodyFormatBox, &QComboBox::currentIndexChanged, this, &THtmlAttrDlg::applyVisibility);
    connect(TableWidthBox, &QComboBox::currentIndexChanged, this, &THtmlAttrDlg::applyVisibility);
    return page;
}

QWidget* THtmlAttrDlg::buildIndexPage()
{
    auto* page = new QGroupBox(QStringLiteral("Group Page Body:"));
    auto* outer = new QVBoxLayout(page);
    auto* columns = new QHBoxLayout;
    columns->addWidget(new QLabel(QStringLiteral("Number Of Columns:"), page));
    // Zero columns gives a plain index; any positive count makes it tabular and shows the index
    // table settings.
    ColumnsSpin = spinBox(0, 99, "ColumnsSpin", page);
    ColumnsSpin->setToolTip(QStringLiteral("If > 0 then Index will have a Tabular Format"));
    columns->addWidget(ColumnsSpin);
    columns->addStretch();
    outer->addLayout(columns);
    TextAttrControls::Captions captions;
    captions.font = QStringLiteral("Body Font Name:");
    captions.emphasis = QStringLiteral("Text Attributes:");
    IndexAttr = new TextAttrControls(QStringLiteral("Index"), TextAttrControls::Centered, captions, page);
    outer->addWidget(IndexAttr);
    IndexTransparentCheck = checkBox(QStringLiteral("Transparent Table"), "IndexTransparentCheck", page);
    outer->addWidget(IndexTransparentCheck);
    auto* color = new QHBoxLayout;
    IndexColorLabel = new QLabel(QStringLiteral("Table Background Color:"), page);
    IndexColorBox = colorBox("IndexColorBox", page);
    color->addWidget(IndexColorLabel);
    color->addWidget(IndexColorBox);
    color->addStretch();
    outer->addLayout(color);
    outer->addStretch();
    connect(ColumnsSpin, &QSpinBox::valueChanged, this, &THtmlAttrDlg::applyVisibility);
    return page;
}

QWidget* THtmlAttrDlg::buildMenuPage()
{
    auto* page = new QGroupBox(QStringLiteral("Page Menu:"));
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Menu:"), page), 0, 0);
    MenuChoiceBox =
        choiceBox({QStringLiteral("Horizontal"), QStringLiteral("Vertical")}, "MenuChoiceBox", page);
    grid->addWidget(MenuChoiceBox, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Menu Items:"), page), 1, 0, 1, 2);
    // Rows mirror the edited menu's Items one to one; every insert, removal and move below is made
    // in both.
    MenuItems = new QListWidget(page);
    MenuItems->setObjectName(QStringLiteral("MenuItems"));
    grid->addWidget(MenuItems, 2, 0, 5, 2);
    auto* moves = new QHBoxLayout;
    AddItemButton = pushButton(QStringLiteral("Add"), "AddItemButton", page);
    DeleteItemButton = pushButton(QStringLiteral("Delete"), "DeleteItemButton", page);
    ItemUpButton = pushButton(QStringLiteral("Move Up"), "ItemUpButton", page);
    ItemDownButton = pushButton(QStringLiteral("Move Down"), "ItemDownButton", page);
    for (QPushButton* b : {AddItemButton, DeleteItemButton, ItemUpButton, ItemDownButton})
        moves->addWidget(b);
    grid->addLayout(moves, 7, 0, 1, 2);

    auto* item = new QGridLayout;
    item->addWidget(new QLabel(QStringLiteral("Item Text:"), page), 0, 0);
    ItemTextEdit = lineEdit("ItemTextEdit", page);
    item->addWidget(ItemTextEdit, 0, 1);
    item->addWidget(new QLabel(QStringLiteral("Item Hint:"), page), 1, 0);
    ItemHintEdit = lineEdit("ItemHintEdit", page);
    item->addWidget(ItemHintEdit, 1, 1);
    item->addWidget(new QLabel(QStringLiteral("Item Picture:"), page), 2, 0);
    ItemPicture = pictureControl("ItemPicture", page);
    item->addWidget(ItemPicture, 2, 1);
    item->addWidget(new QLabel(QStringLiteral("Item URL Link (e.g. A.HTM):"), page), 3, 0);
    ItemLinkEdit = lineEdit("ItemLinkEdit", page);
    item->addWidget(ItemLinkEdit, 3, 1);
    HideItemTextCheck = checkBox(QStringLiteral("Do not display Item Text"), "HideItemTextCheck", page);
    item->addWidget(HideItemTextCheck, 4, 0, 1, 2);
    grid->addLayout(item, 0, 2, 6, 1);

    auto* attr = new QGroupBox(QStringLiteral("Menu Text Attributes:"), page);
    auto* attrLayout = new QVBoxLayout(attr);
    TextAttrControls::Captions captions{QStringLiteral("Text Color:"), QStringLiteral("Text Style:"),
                                        QStringLiteral("Text Font Size:"), QStringLiteral("Text Font Name:"),
                                        QStringLiteral("Text Attributes:")};
    MenuAttr = new TextAttrControls(QStringLiteral("Menu"),
                                    TextAttrControls::Color | TextAttrControls::Underline, captions, attr);
    attrLayout->addWidget(MenuAttr);
    grid->addWidget(attr, 6, 2, 2, 1);
    grid->setRowStretch(5, 1);

    // activated fires only on a user's choice, not on showMenu's setCurrentIndex, so refilling
    // never loops back here. Choosing the menu already shown does nothing; otherwise the shown
    // menu is stored before the other is shown.
    connect(MenuChoiceBox, &QComboBox::activated, this, [this](int which) {
        if (which == m_menu)
            return;
        storeMenu();
        showMenu(which);
    });
    // currentRowChanged also fires on programmatic changes. m_filling blocks those made while the
    // list is rebuilt, and the row test skips showItem's own selection, so only a user's pick
    // stores the old item and shows the new one.
    connect(MenuItems, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling || row == m_shownItem)
            return;
        storeItem();
        showItem(row);
    });
    connect(AddItemButton, &QPushButton::clicked, this, &THtmlAttrDlg::addMenuItem);
    connect(DeleteItemButton, &QPushButton::clicked, this, &THtmlAttrDlg::deleteMenuItem);
    connect(ItemUpButton, &QPushButton::clicked, this, [this] { moveMenuItem(-1); });
    connect(ItemDownButton, &QPushButton::clicked, this, [this] { moveMenuItem(1); });
    return page;
}

// --- Copies and controls -------------------------------------------------------------------------------

void THtmlAttrDlg::dataToControls()
{
    // Page fields come from m_page; wherever a stored index is out of range, the first entry is
    // shown.
    const TPageData& p = m_page;
    BgColorBox->setColor(p.BgColor);
    PageTitleEdit->setText(p.Title);
    BgPicture->loadFile(p.BgPicture);
    KeywordsEdit->setPlainText(p.Keywords.join(QLatin1Char('\n')));
    MetaDescriptionEdit->setPlainText(p.Description.join(QLatin1Char('\n')));
    PrologCheck->setChecked(p.Prolog);
    LinkColorBox->setColor(p.LinkColor);
    VLinkColorBox->setColor(p.VLinkColor);
    ALinkColorBox->setColor(p.ALinkColor);
    EmbedCheck->setChecked(p.EmbedInTable);
    LeftMarginSpin->setValue(p.LeftMargin);
    TopMarginSpin->setValue(p.TopMargin);
    LeftMarginColorCheck->setChecked(p.UseLeftMarginColor);
    LeftMarginColorBox->setColor(p.LeftMarginColor);
    TopMarginColorCheck->setChecked(p.UseTopMarginColor);
    TopMarginColorBox->setColor(p.TopMarginColor);
    // A MenuKind above BothMenus, say 7, shows index 0, No Menu, and controlsToData then saves it
    // as 0.
    MenuKindBox->setCurrentIndex(p.MenuKind <= TPageData::BothMenus ? p.MenuKind : 0);

    // Only the part being edited is shown: the footer for FooterPart, the header for any other
    // part.
    const THFData& hf = m_part == FooterPart ? p.Footer : p.Header;
    // Any Source other than HtmlFileSource shows as defined attributes.
    SourceBox->setCurrentIndex(hf.Source == THFData::HtmlFileSource ? 1 : 0);
    HtmlFileEdit->setText(hf.HtmlFile);
    HeaderTitleEdit->setText(hf.Title);
    TitleAttr->show(hf.TitleAttr);
    HeaderPicture->loadFile(hf.Picture);
    PictureAlignBox->setCurrentIndex(hf.PictureAlign <= THFData::BelowTitle ? hf.PictureAlign : 0);
    TextEdit->setPlainText(hf.Lines.join(QLatin1Char('\n')));
    TextAttr->show(hf.TextAttr);

    const THtmlData& d = m_project;
    // Any BodyFormat other than Plain shows as tabular.
    BodyFormatBox->setCurrentIndex(d.BodyFormat == THtmlData::Plain ? 0 : 1);
    FieldLabelsCheck->setChecked(d.FieldLabels);
    SeparateRecordsCheck->setChecked(d.SeparateRecords);
    BorderWidthSpin->setValue(d.BorderWidth);
    ColumnHeadersCheck->setChecked(d.ColumnHeaders);
    TableWidthBox->setCurrentIndex(d.TableWidthMode <= THtmlData::InPixels ? d.TableWidthMode : 0);
    WidthPercentSpin->setValue(d.TableWidthPercent);
    WidthPixelsSpin->setValue(d.TableWidthPixels);
    TransparentTableCheck->setChecked(d.TransparentTable);
    TableCenteredCheck->setChecked(d.TableCentered);
    AlternateRowsCheck->setChecked(d.AlternateRows);
    GroupHeaderAttr->show(d.GroupHeaderAttr);
    DisplayGroupHeaderCheck->setChecked(d.DisplayGroupHeader);
    // Set only here; applyVisibility does not touch it, so the box stays hidden when GroupBy1 is
    // zero.
    GroupHeaderBox->setVisible(d.GroupBy1 != 0);

    ColumnsSpin->setValue(p.IndexColumns);
    // The index look lives in separate page fields. They are packed into one attribute for the
    // shared control and split out again in controlsToData, with Color and Underline left at their
    // defaults.
    THtmlTextAttr index;
    index.Style = p.IndexStyle;
    index.Size = p.IndexSize;
    index.FontName = p.IndexFont;
    index.Bold = p.IndexBold;
    index.Italic = p.IndexItalic;
    index.Centered = p.IndexCentered;
    IndexAttr->show(index);
    IndexTransparentCheck->setChecked(p.IndexTransparent);
    IndexColorBox->setColor(p.IndexTableColor);

    // The menu page starts on the horizontal menu; showMenu also fills the item controls.
    showMenu(0);
    // Called once more at the end so the shown state matches every restored value.
    applyVisibility();
}

// Offers to save an edited picture before its name is taken. The name is read after the optional
// save and is returned whether the user saved or not.
QString THtmlAttrDlg::picturePath(TMultiImgControl* control, const QString& what)
{
    if (control->isChanged() &&
        messages::askYesNo(this, what + QStringLiteral(" picture changed. Do you want to save it?")))
        control->saveWithDialog();
    return control->fileName();
}

// Writes every control back into m_page and m_project. Menus are not touched here, because their
// edits go straight into m_page through editedMenu.
void THtmlAttrDlg::controlsToData()
{
    TPageData& p = m_page;
    p.BgColor = BgColorBox->color();
    p.Title = PageTitleEdit->text();
    p.Keywords = textLines(KeywordsEdit);
    p.Description = textLines(MetaDescriptionEdit);
    p.Prolog = PrologCheck->isChecked();
    p.LinkColor = LinkColorBox->color();
    p.VLinkColor = VLinkColorBox->color();
    p.ALinkColor = ALinkColorBox->color();
    p.EmbedInTable = EmbedCheck->isChecked();
    p.LeftMargin = LeftMarginSpin->value();
    p.TopMargin = TopMarginSpin->value();
    p.UseLeftMarginColor = LeftMarginColorCheck->isChecked();
    p.LeftMarginColor = LeftMarginColorBox->color();
    p.UseTopMarginColor = TopMarginColorCheck->isChecked();
    p.TopMarginColor = TopMarginColorBox->color();
    // Combo indices are stored as they are; each combo lists its entries in the order of the
    // stored values.
    p.MenuKind = static_cast<quint8>(MenuKindBox->currentIndex());

    THFData& hf = m_part == FooterPart ? p.Footer : p.Header;
    hf.Source = static_cast<quint8>(SourceBox->currentIndex());
    // Surrounding blanks are dropped from the file name, but not from the title or the text.
    hf.HtmlFile = HtmlFileEdit->text().trimmed();
    hf.Title = HeaderTitleEdit->text();
    TitleAttr->store(hf.TitleAttr);
    hf.PictureAlign = static_cast<quint8>(PictureAlignBox->currentIndex());
    hf.Lines = textLines(TextEdit);
    TextAttr->store(hf.TextAttr);

    THtmlData& d = m_project;
    d.BodyFormat = static_cast<quint8>(BodyFormatBox->currentIndex());
    d.FieldLabels = FieldLabelsCheck->isChecked();
    d.SeparateRecords = SeparateRecordsCheck->isChecked();
    d.BorderWidth = BorderWidthSpin->value();
    d.ColumnHeaders = ColumnHeadersCheck->isChecked();
    d.TableWidthMode = static_cast<quint8>(TableWidthBox->currentIndex());
    d.TableWidthPercent = WidthPercentSpin->value();
    d.TableWidthPixels = WidthPixelsSpin->value();
    d.TransparentTable = TransparentTableCheck->isChecked();
    d.TableCentered = TableCenteredCheck->isChecked();
    d.AlternateRows = AlternateRowsCheck->isChecked();
    GroupHeaderAttr->store(d.GroupHeaderAttr);
    d.DisplayGroupHeader = DisplayGroupHeaderCheck->isChecked();

    // The spin tops out at 99, so the quint8 cast keeps the value.
    p.IndexColumns = static_cast<quint8>(ColumnsSpin->value());
    const THtmlTextAttr index = IndexAttr->value();
    p.IndexStyle = index.Style;
    p.IndexSize = index.Size;
    p.IndexFont = index.FontName;
    p.IndexBold = index.Bold;
    p.IndexItalic = index.Italic;
    p.IndexCentered = index.Centered;
    p.IndexTransparent = IndexTransparentCheck->isChecked();
    p.IndexTableColor = IndexColorBox->color();

    // Pictures come last, since picturePath may ask a question and open a save dialog; by then
    // every plain value has been copied.
    p.BgPicture = picturePath(BgPicture, QStringLiteral("Background"));
    hf.Picture = picturePath(HeaderPicture,
                             m_part == FooterPart ? QStringLiteral("Footer") : QStringLiteral("Header"));
}

void THtmlAttrDlg::applyVisibility()
{
    // Every shown or enabled state is derived from the current control values alone, so calling
    // this any number of times gives the same result.
    MarginsBox->setVisible(EmbedCheck->isChecked());
    EditMenuButton->setEnabled(MenuKindBox->currentIndex() != TPageData::NoMenu);
    const bool file = SourceBox->currentIndex() == THFData::HtmlFileSource;
    FilePanel->setVisible(file);
    DefinedPanel->setVisible(!file);
    const bool tabular = BodyFormatBox->currentIndex() == THtmlData::Tabular;
    PlainOptionsBox->setVisible(!tabular);
    TableOptionsBox->setVisible(tabular);
    // With "As Needed" neither width spin shows.
    WidthPercentSpin->setVisible(TableWidthBox->currentIndex() == THtmlData::PercentOfScreen);
    WidthPixelsSpin->setVisible(TableWidthBox->currentIndex() == THtmlData::InPixels);
    // Colour and transparency apply only to a tabular index, so they show only when the column
    // count is above zero.
    const bool table = ColumnsSpin->value() > 0;
    IndexTransparentCheck->setVisible(table);
    IndexColorLabel->setVisible(table);
    IndexColorBox->setVisible(table);
}

void THtmlAttrDlg::chooseHtmlFile()
{
    // The dialog opens at the current file name; a chosen file replaces it only when the dialog is
    // accepted with a selection.
    QFileDialog dialog(this, QStringLiteral("Select HTML File"), HtmlFileEdit->text(),
                       QStringLiteral("HTML Files (*.htm *.html)"));
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        HtmlFileEdit->setText(dialog.selectedFiles().constFirst());
}

int THtmlAttrDlg::helpContext() const
{
    // Each page has its own help context, and header and footer differ. Any other index, the
    // attributes page included, gets the attributes page's context.
    switch (Pages->currentIndex()) {
    case HeaderFooterPage:
        return m_part == FooterPart ? 224 : 223;
    case BodyPage:
        return 225;
    case IndexPage:
        return 226;
    case MenuPage:
        return 227;
    default:
        return 222;
    }
}

void THtmlAttrDlg::okClicked()
{
    // On the menu page, OK only stores the edited menu and goes back to the attributes page; the
    // dialog stays open.
    if (Pages->currentIndex() == MenuPage) {
        storeMenu();
        Pages->setCurrentIndex(AttributesPage);
        return;
    }
    // The copies are updated before the text check, so if the check refuses, the dialog stays open
    // with the copies already holding the control values.
    controlsToData();
    // All project and page texts are checked at once, joined by newlines.
    if (!messages::isStorableText(this,
                                  (ProjectTexts(m_project) + PageTexts(m_page)).join(QLatin1Char('\n'))))
        return;
    accept();
}

void THtmlAttrDlg::cancelClicked()
{
    // Cancel on the menu page returns without storeMenu. The shown item's unstored fields and the
    // menu text attributes are not copied, while items already added, deleted or moved stay in
    // m_page.
    if (Pages->currentIndex() == MenuPage) {
        Pages->setCurrentIndex(AttributesPage);
        return;
    }
    reject();
}

// --- Menus ---------------------------------------------------------------------------------------------

THtmlMenu& THtmlAttrDlg::editedMenu()
{
    // Any m_menu other than 1 means the horizontal menu.
    return m_menu == 1 ? m_page.VerticalMenu : m_page.HorizontalMenu;
}

void THtmlAttrDlg::openMenuEditor()
{
    // Only Vertical Menu opens the vertical menu; Horizontal and Both start on the horizontal one.
    const int which = MenuKindBox->currentIndex() == TPageData::VerticalMenuOnly ? 1 : 0;
    // showMenu reloads the controls from m_page, dropping whatever was left in them unstored.
    showMenu(which);
    Pages->setCurrentIndex(MenuPage);
}

void THtmlAttrDlg::showMenu(int which)
{
    // m_menu must be set before editedMenu is called just below.
    m_menu = which;
    MenuChoiceBox->setCurrentIndex(which);
    const THtmlMenu& menu = editedMenu();
    MenuAttr->show(menuAttr(menu));
    // Clearing and refilling the list changes its current row; m_filling keeps the row handler
    // from storing the controls into an item of the new menu.
    m_filling = true;
    MenuItems->clear();
    for (const THtmlMenuItem& item : menu.Items)
        MenuItems->addItem(item.Text);
    m_filling = false;
    m_shownItem = -1;
    // The first item is shown, or none for an empty menu.
    showItem(menu.Items.isEmpty() ? -1 : 0);
}

void THtmlAttrDlg::storeMenu()
{
    // The shown item is stored first, then the seven text attributes, which the menu keeps as its
    // own members.
    storeItem();
    THtmlMenu& menu = editedMenu();
    const THtmlTextAttr attr = MenuAttr->value();
    menu.Color = attr.Color;
    menu.Style = attr.Style;
    menu.Size = attr.Size;
    menu.FontName = attr.FontName;
    menu.Bold = attr.Bold;
    menu.Italic = attr.Italic;
    menu.Underline = attr.Underline;
}

void THtmlAttrDlg::showItem(int row)
{
    THtmlMenu& menu = editedMenu();
    // Any row outside Items, -1 included, shows a default, blank item.
    m_shownItem = row >= 0 && row < menu.Items.size() ? row : -1;
    const THtmlMenuItem item = m_shownItem >= 0 ? menu.Items.at(m_shownItem) : THtmlMenuItem();
    ItemTextEdit->setText(item.Text);
    ItemHintEdit->setText(item.Hint);
    ItemLinkEdit->setText(item.Link);
    ItemPicture->loadFile(item.Picture);
    HideItemTextCheck->setChecked(!item.ShowText);
    // With no item shown, the item controls and the Delete and Move buttons are disabled; Add is
    // not in this list, so an empty menu can still grow.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ItemTextEdit, ItemHintEdit, ItemLinkEdit, ItemPicture,
                                         HideItemTextCheck, DeleteItemButton, ItemUpButton, ItemDownButton})
        w->setEnabled(m_shownItem >= 0);
    // Selecting the row here would trigger the row handler; m_filling stops it from storing and
    // showing again. A row of -1 clears the selection.
    m_filling = true;
    MenuItems->setCurrentRow(m_shownItem);
    m_filling = false;
}

void THtmlAttrDlg::storeItem()
{
    THtmlMenu& menu = editedMenu();
    // When no item is shown, there is nothing to store.
    if (m_shownItem < 0 || m_shownItem >= menu.Items.size())
        return;
    THtmlMenuItem& item = menu.Items[m_shownItem];
    // The picture is taken first because picturePath may ask about saving it.
    item.Picture = picturePath(ItemPicture, QStringLiteral("Menu Item"));
    item.Text = ItemTextEdit->text();
    item.Hint = ItemHintEdit->text();
    item.Link = ItemLinkEdit->text().trimmed();
    item.ShowText = !HideItemTextCheck->isChecked();
    // The list row is renamed to match the item's text.
    if (QListWidgetItem* row = MenuItems->item(m_shownItem))
        row->setText(item.Text);
}

void THtmlAttrDlg::addMenuItem()
{
    // The shown item's edits are stored before the new item takes over the controls.
    storeItem();
    THtmlMenu& menu = editedMenu();
    THtmlMenuItem item;
    item.Text = THtmlMenuItem::NewItemText;
    menu.Items.append(item);
    m_filling = true;
    MenuItems->addItem(item.Text);
    m_filling = false;
    // The new item is last: with three items it gets index 3 and is shown at once.
    showItem(static_cast<int>(menu.Items.size()) - 1);
}

void THtmlAttrDlg::deleteMenuItem()
{
    THtmlMenu& menu = editedMenu();
    // Needs a shown item and a yes. The item is not stored first, since it is going away.
    if (m_shownItem < 0 || !messages::askYesNo(this, QString::fromLatin1(DeleteItemQuestion)))
        return;
    // Removing the same index from Items and from the list keeps them aligned; takeItem hands the
    // row over, so it is deleted here.
    menu.Items.removeAt(m_shownItem);
    m_filling = true;
    delete MenuItems->takeItem(m_shownItem);
    m_filling = false;
    m_shownItem = -1;
    // After a delete, the first remaining item is shown, or none.
    showItem(menu.Items.isEmpty() ? -1 : 0);
}

void THtmlAttrDlg::moveMenuItem(int by)
{
    THtmlMenu& menu = editedMenu();
    const int to = m_shownItem + by;
    // -1 moves up and 1 moves down; a move past either end does nothing. With three items, Move
    // Down on item 2 gives to = 3 and returns.
    if (m_shownItem < 0 || to < 0 || to >= menu.Items.size())
        return;
    // Stored first so the item's edits move with it.
    storeItem();
    menu.Items.move(m_shownItem, to);
    m_filling = true;
    // The list row is taken out and put back at the new index, under m_filling so the row handler
    // stays quiet, matching the move in Items.
    MenuItems->insertItem(to, MenuItems->takeItem(m_shownItem));
    m_filling = false;
    m_shownItem = -1;
    // The moved item stays the shown one, at its new row.
    showItem(to);
}

} // namespace html
