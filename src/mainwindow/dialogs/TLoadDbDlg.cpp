/*
 * Picks, adds, edits and deletes databases in a store::DatabaseList showing either the private
 * folder (the settings folder) or the public database folder, switched by the Private and Public
 * radios. Each refill of DbList from the list's entries ends in selectionChanged, which shows the
 * real file name and enables the buttons. Edit and New go through TEditDbDlg; Delete must pass
 * canDelete, a confirmation and a security check, in that order. Load asks the list to prepare the
 * chosen file, records folder and file name for the caller and accepts. Every close path calls the
 * list's finish first.
 */
#include "TLoadDbDlg.h"

#include "controls/HelpPages.h"
#include "security/TLoginDlg.h"
#include "settings/ProgramSettings.h"
#include "store/Session.h"
#include "controls/TDeleteDlg1.h"
#include "TEditDbDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPushButton* button(const QString& caption, const char* name)
{
    auto* result = new QPushButton(caption);
    result->setObjectName(QLatin1String(name));
    return result;
}

} // namespace

TLoadDbDlg::TLoadDbDlg(store::Session& session, store::DatabaseFolder& database, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompts(this), m_list(database, m_prompts),
      m_securityCheck([this] { return TLoginDlg::SecurityCheck(m_session, this); })
{
    buildWindow();
    // True when the current database folder is the public one.
    const bool publicFolder = settings::SameFolder(session.folders.database, session.folders.publicDatabase);
    // A supervisor is fixed on Public and a user without public access on Private; otherwise the
    // current folder decides, and the radios stay enabled.
    if (session.supervisor) {
        PublicBtn->setChecked(true);
        DbType->setEnabled(false);
    } else if (session.publicAccess == store::PublicAccess::None) {
        PrivateBtn->setChecked(true);
        DbType->setEnabled(false);
    } else {
        (publicFolder ? PublicBtn : PrivateBtn)->setChecked(true);
    }
    // Called directly, since the radios were set before the signal was connected.
    showDatabaseType();
    // Toggling PublicBtn either way covers switching in both directions, so one connection is
    // enough.
    connect(PublicBtn, &QRadioButton::toggled, this, &TLoadDbDlg::showDatabaseType);
}

void TLoadDbDlg::buildWindow()
{
    setObjectName(QStringLiteral("LoadDbDlg"));
    setWindowTitle(QStringLiteral("Load Database"));
    setProperty("helpContext", helpContext);

    DbList = new QListWidget;
    DbList->setObjectName(QStringLiteral("DbList"));
    DbList->setToolTip(QStringLiteral("Click Here To Select Database"));
    RealFileName = new QLineEdit;
    RealFileName->setObjectName(QStringLiteral("RealFileName"));
    RealFileName->setReadOnly(true);
    DbType = new QGroupBox(QStringLiteral("Database Type"));
    DbType->setObjectName(QStringLiteral("DbType"));
    PrivateBtn = new QRadioButton(QStringLiteral("Private"));
    PrivateBtn->setObjectName(QStringLiteral("PrivateBtn"));
    PublicBtn = new QRadioButton(QStringLiteral("Public"));
    PublicBtn->setObjectName(QStringLiteral("PublicBtn"));
    auto* typeLayout = new QHBoxLayout(DbType);
    typeLayout->addWidget(PrivateBtn);
    typeLayout->addWidget(PublicBtn);

    LoadBtn = button(QStringLiteral("&Load"), "LoadBtn");
    LoadBtn->setDefault(true);
    CancelBtn = button(QStringLiteral("&Cancel"), "CancelBtn");
    HelpBtn = button(QStringLiteral("Help"), "HelpBtn");
    EditBtn = button(QStringLiteral("&Edit"), "EditBtn");
    NewBtn = button(QStringLiteral("&New"), "NewBtn");
    DeleteBtn = button(QStringLiteral("&Delete"), "DeleteBtn");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {LoadBtn, CancelBtn, HelpBtn, EditBtn, NewBtn, DeleteBtn})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("Available Databases:")));
    listColumn->addWidget(DbList, 1);
    listColumn->addWidget(new QLabel(QStringLiteral("Real File Name:")));
    listColumn->addWidget(RealFileName);
    listColumn->addWidget(DbType);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn, 1);
    layout->addLayout(buttons);
    resize(460, 340);

    connect(DbList, &QListWidget::currentRowChanged, this, &TLoadDbDlg::selectionChanged);
    // A double click edits only when Edit is enabled, so it keeps the same rights as the button.
    connect(DbList, &QListWidget::itemDoubleClicked, this, [this] {
        if (EditBtn->isEnabled())
            editClicked();
    });
    connect(LoadBtn, &QPushButton::clicked, this, &TLoadDbDlg::loadClicked);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
    connect(EditBtn, &QPushButton::clicked, this, &TLoadDbDlg::editClicked);
    connect(NewBtn, &QPushButton::clicked, this, &TLoadDbDlg::newClicked);
    connect(DeleteBtn, &QPushButton::clicked, this, &TLoadDbDlg::deleteClicked);
}

void TLoadDbDlg::done(int result)
{
    // Runs on Load, Cancel and any other close alike.
    m_list.finish();
    QDialog::done(result);
}

void TLoadDbDlg::showDatabaseType()
{
    // The private side reads the settings folder, not the database folder.
    const QString folder =
        PublicBtn->isChecked() ? m_session.folders.publicDatabase : m_session.folders.settings;
    m_list.showFolder(folder);
    fillList(0);
}

void TLoadDbDlg::fillList(int selected)
{
    DbList->clear();
    for (const store::DatabaseEntry& entry : m_list.entries())
        DbList->addItem(entry.name);
    // The wanted row is clamped into range: with three entries, 5 becomes 2; an empty list gets no
    // current row.
    DbList->setCurrentRow(DbList->count() > 0 ? std::clamp(selected, 0, DbList->count() - 1) : -1);
    selectionChanged();
}

void TLoadDbDlg::updateButtons()
{
    // A supervisor may change public entries; anyone else only private ones. New needs no
    // selection; Edit and Delete need an entry.
    const bool mayChange = PrivateBtn->isChecked() || m_session.supervisor;
    const bool hasEntries = DbList->count() > 0;
    NewBtn->setEnabled(mayChange);
    EditBtn->setEnabled(mayChange && hasEntries);
    DeleteBtn->setEnabled(mayChange && hasEntries);
}

int TLoadDbDlg::selectedIndex() const
{
    return DbList->currentRow();
}

void TLoadDbDlg::selectionChanged()
{
    RealFileName->setText(m_list.realFileName(selectedIndex()));
    updateButtons();
}

void TLoadDbDlg::editClicked()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    // A copy, since updateEntry changes the list the entry came from.
    const store::DatabaseEntry entry = m_list.entries()[index];
    TEditDbDlg dialog(this);
    dialog.setEntry(entry.name, entry.description, entry.fileName);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_list.updateEntry(entry.fileName, dialog.databaseName(), dialog.description());
    // Looked up again by file name, so the edited entry stays selected wherever it now sorts.
    fillList(m_list.indexOf(entry.fileName));
}

void TLoadDbDlg::newClicked()
{
    TEditDbDlg dialog(this);
    dialog.setCreating();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int index = m_list.addEntry(dialog.databaseName(), dialog.description());
    // A negative index means nothing was added, and the list stays as it was.
    if (index >= 0)
        fillList(index);
}

void TLoadDbDlg::deleteClicked()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const QString fileName = m_list.entries()[index].fileName;
    // Evaluation stops at the first no: a database that may not be deleted is never confirmed, and
    // an unconfirmed one never triggers the security check.
    if (!m_list.canDelete(fileName) || !TDeleteDlg1::confirm(ConfirmedAction::DeleteDatabase, this) ||
        !m_securityCheck())
        return;
    m_list.deleteEntry(fileName);
    // The deleted row is gone, so the selection goes back to the first entry.
    fillList(0);
}

void TLoadDbDlg::loadClicked()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const QString fileName = m_list.entries()[index].fileName;
    m_list.prepareToLoad(fileName);
    // Read after prepareToLoad, so the caller gets the folder as the list then holds it.
    m_chosenFolder = m_list.folder();
    m_chosenFileName = fileName;
    accept();
}
