#pragma once

#include "THtmlData.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TMultiImgControl;

namespace html {

class HtmlColorBox;
class TextAttrControls;

// "Define Attributes": one part of one page level of an HTML project (page attributes, header, footer,
// record body, group index) and the page menus. It edits copies of the project and of the level's page;
// the wizard takes them back only after OK.
class THtmlAttrDlg : public QDialog
{
    Q_OBJECT
public:
    enum Part
    {
        AttributesPart = 0,
        HeaderPart = 1,
        FooterPart = 2,
        BodyPart = 3,
        IndexPart = 4
    };
    enum PageIndex
    {
        AttributesPage = 0,
        HeaderFooterPage = 1,
        BodyPage = 2,
        IndexPage = 3,
        MenuPage = 4
    };
    static constexpr char DeleteItemQuestion[] = "Delete Selected Menu Item?";

    THtmlAttrDlg(const THtmlData& project, const TPageData& page, int part, QWidget* parent = nullptr);
    ~THtmlAttrDlg() override;

    const THtmlData& project() const { return m_project; }
    const TPageData& page() const { return m_page; }
    int part() const { return m_part; }

    // --- What the buttons do ---
    void openMenuEditor();
    void addMenuItem();
    void deleteMenuItem();
    void moveMenuItem(int by);
    void chooseHtmlFile();

    // --- The controls (object names as here) ---
    QStackedWidget* Pages = nullptr;
    // Page attributes
    HtmlColorBox* BgColorBox = nullptr;
    QLineEdit* PageTitleEdit = nullptr;
    TMultiImgControl* BgPicture = nullptr;
    QPlainTextEdit* KeywordsEdit = nullptr;
    QPlainTextEdit* MetaDescriptionEdit = nullptr;
    QCheckBox* PrologCheck = nullptr;
    HtmlColorBox* LinkColorBox = nullptr;
    HtmlColorBox* VLinkColorBox = nullptr;
    HtmlColorBox* ALinkColorBox = nullptr;
    QCheckBox* EmbedCheck = nullptr;
    QGroupBox* MarginsBox = nullptr;
    QSpinBox* LeftMarginSpin = nullptr;
    QSpinBox* TopMarginSpin = nullptr;
    QCheckBox* LeftMarginColorCheck = nullptr;
    HtmlColorBox* LeftMarginColorBox = nullptr;
    QCheckBox* TopMarginColorCheck = nullptr;
    HtmlColorBox* TopMarginColorBox = nullptr;
    QComboBox* MenuKindBox = nullptr;
    QPushButton* EditMenuButton = nullptr;
    // Header or footer
    QGroupBox* HeaderFrame = nullptr;
    QComboBox* SourceBox = nullptr;
    QWidget* FilePanel = nullptr;
    QLineEdit* HtmlFileEdit = nullptr;
    QPushButton* SelectFileButton = nullptr;
    QWidget* DefinedPanel = nullptr;
    QLineEdit* HeaderTitleEdit = nullptr;
    TextAttrControls* TitleAttr = nullptr;
    TMultiImgControl* HeaderPicture = nullptr;
    QComboBox* PictureAlignBox = nullptr;
    QPlainTextEdit* TextEdit = nullptr;
    TextAttrControls* TextAttr = nullptr;
    // Record body
    QComboBox* BodyFormatBox = nullptr;
    QGroupBox* PlainOptionsBox = nullptr;
    QCheckBox* FieldLabelsCheck = nullptr;
    QCheckBox* SeparateRecordsCheck = nullptr;
    QGroupBox* TableOptionsBox = nullptr;
    QSpinBox* BorderWidthSpin = nullptr;
    QCheckBox* ColumnHeadersCheck = nullptr;
    QComboBox* TableWidthBox = nullptr;
    QSpinBox* WidthPercentSpin = nullptr;
    QSpinBox* WidthPixelsSpin = nullptr;
    QCheckBox* TransparentTableCheck = nullptr;
    QCheckBox* TableCenteredCheck = nullptr;
    QCheckBox* AlternateRowsCheck = nullptr;
    QGroupBox* GroupHeaderBox = nullptr;
    TextAttrControls* GroupHeaderAttr = nullptr;
    QCheckBox* DisplayGroupHeaderCheck = nullptr;
    // Group index
    QSpinBox* ColumnsSpin = nullptr;
    TextAttrControls* IndexAttr = nullptr;
    QCheckBox* IndexTransparentCheck = nullptr;
    QLabel* IndexColorLabel = nullptr;
    HtmlColorBox* IndexColorBox = nullptr;
    // Menus
    QComboBox* MenuChoiceBox = nullptr;
    QListWidget* MenuItems = nullptr;
    QLineEdit* ItemTextEdit = nullptr;
    QLineEdit* ItemHintEdit = nullptr;
    TMultiImgControl* ItemPicture = nullptr;
    QLineEdit* ItemLinkEdit = nullptr;
    QCheckBox* HideItemTextCheck = nullptr;
    QPushButton* AddItemButton = nullptr;
    QPushButton* DeleteItemButton = nullptr;
    QPushButton* ItemUpButton = nullptr;
    QPushButton* ItemDownButton = nullptr;
    TextAttrControls* MenuAttr = nullptr;
    // Buttons
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

private:
    QWidget* buildAttributesPage();
    QWidget* buildHeaderPage();
    QWidget* buildBodyPage();
    QWidget* buildIndexPage();
    QWidget* buildMenuPage();

    void dataToControls();
    void controlsToData();
    // A picture control holding a changed picture that is not empty asks to save it; the stored path is
    // the file the control last loaded or saved.
    QString picturePath(TMultiImgControl* control, const QString& what);
    void applyVisibility();
    void okClicked();
    void cancelClicked();
    int helpContext() const;

    THtmlMenu& editedMenu();
    void showMenu(int which);
    void storeMenu();
    void showItem(int row);
    void storeItem();

    THtmlData m_project;
    TPageData m_page;
    int m_part;
    int m_menu = 0; // 0 horizontal, 1 vertical
    int m_shownItem = -1;
    bool m_filling = false;
};

} // namespace html
