#pragma once

#include "OptionValues.h"
#include "TColorList.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDialog>
#include <QFont>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TDirEdit;
class TPaletteGrid;

namespace store {
class Prompts;
class TLabelTemplateList;
struct Session;
} // namespace store

// "Options": how the record window looks and behaves, the field labels, the date format of each date
// field, the colours and fonts, and for the supervisor the security options and the user accounts. It
// edits copies; "&Close" stores them all (OK), any other way out leaves the run's settings as they were.
// Colour and label templates are saved and deleted at once, as their own files.
class TOptionsDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 29;
    enum Page
    {
        UserInterfacePage,
        DataPage,
        DatePage,
        ColorsPage,
        FontsPage,
        SecurityPage,
        UsersPage,
        PageCount
    };
    static constexpr char SupervisorOnlyMessage[] =
        "You have to be logged in as Supervisor to access this options page!";

    TOptionsDlg(store::Session& session, store::Prompts& prompts, QWidget* parent = nullptr);
    ~TOptionsDlg() override;

    // What the window holds now; after Close, what was stored.
    const options::OptionValues& values() const { return m_values; }
    // The font dialog; tests answer it without one.
    void setFontChooser(std::function<std::optional<QFont>(const QFont&)> chooser);

    void showPage(int page);

    QTabWidget* Pages;
    QPushButton* CloseBtn;
    QPushButton* HelpBtn;
    QPushButton* PreviousBtn;
    QPushButton* NextBtn;
    // User Interface
    QButtonGroup* MenusAndSpeedBars;
    QButtonGroup* LetterTabs;
    QButtonGroup* LetterTabsLocation;
    QButtonGroup* HintMessages;
    QButtonGroup* SpeedBarLocation;
    QButtonGroup* RecordDeleteMode;
    QCheckBox* DisplayTips;
    QCheckBox* AutoFill;
    QCheckBox* NoReminders;
    QCheckBox* TrayIcon;
    // Data
    QButtonGroup* InitialDataFile;
    QListWidget* LabelList;
    QLineEdit* NewLabel;
    QPushButton* ChangeLabelBtn;
    QPushButton* SaveLabelsBtn;
    QPushButton* LoadLabelsBtn;
    // Date
    QListWidget* DateFieldList;
    QButtonGroup* DateFormat;
    // Colors
    QListWidget* ElementList;
    TPaletteGrid* Palette;
    QPushButton* SaveColorsBtn;
    QPushButton* LoadColorsBtn;
    // Fonts
    QButtonGroup* FontComponent;
    QLineEdit* FontName;
    QLineEdit* FontStyle;
    QLineEdit* FontSize;
    QPushButton* ChangeFontBtn;
    // Security
    QButtonGroup* Password;
    QButtonGroup* PublicAccess;
    QGroupBox* PublicAccessBox;
    TDirEdit* DataRoot;
    // Users
    QButtonGroup* UsersCount;
    QPushButton* UserAccountsBtn;

private:
    QWidget* buildUserInterfacePage();
    QWidget* buildDataPage();
    QWidget* buildDatePage();
    QWidget* buildColorsPage();
    QWidget* buildFontsPage();
    QWidget* buildSecurityPage();
    QWidget* buildUsersPage();
    void showValues();
    void pageChanged(int page);
    void refreshPaging();
    int lastOpenPage() const;
    // Labels
    void changeLabel();
    void saveLabelTemplate();
    void loadLabelTemplate();
    // Dates
    void showDateFormat();
    // Colours
    void showElementColor();
    void chooseColor(int paletteIndex);
    void saveColorTemplate();
    void loadColorTemplate();
    // Fonts
    void showFont();
    void changeFont();
    // Users
    void usersCountChanged();
    void openUserAccounts();
    // Close
    void collectChoices();
    void closeOptions();

    store::Session& m_session;
    store::Prompts& m_prompts;
    options::OptionValues m_values;
    const bool m_wasMultiUser;
    std::unique_ptr<store::TLabelTemplateList> m_labelTemplates;
    QList<options::DateFieldEntry> m_dateFields;
    int m_shownPage = 0;
    std::function<std::optional<QFont>(const QFont&)> m_fontChooser;
};
