/*
 * Runs the Set Filter window over a TFilterList: the fields a filter may test on the left, the
 * conditions in use on the right, templates, and the scope. Conditions are added, removed and
 * edited straight in the list, one at a time through TFieldFilterDlg, and the right-hand list is
 * rebuilt from it after each change. A snapshot taken on opening is restored on reject, so only
 * Apply and OK keep the edits. ApplyFilterWithProgress marks the records with the filter behind a
 * progress window.
 */
#include "TFilterDlg.h"

#include "controls/BusyCursor.h"
#include "controls/HelpPages.h"
#include "controls/MenuItems.h"
#include "controls/MessageBoxes.h"
#include "controls/TPercentDlg.h"
#include "store/ContentTemplateLists.h"
#include "store/Prompts.h"
#include "TFieldFilterDlg.h"
#include "TFilterList.h"
#include "TLoadFiltersDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// Draws a 14 by 14 tick on a transparent ground, one stroke two pixels wide.
QPixmap checkMark(const QColor& colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2));
    painter.drawPolyline(QPolygon({{2, 7}, {5, 11}, {12, 3}}));
    return pixmap;
}

// Red before a defined condition, yellow on the selected row.
QIcon definedIcon()
{
    QIcon icon(checkMark(Qt::red));
    icon.addPixmap(checkMark(Qt::yellow), QIcon::Selected);
    return icon;
}

} // namespace

// m_original is taken before any edit, for reject to put back.
TFilterDlg::TFilterDlg(search::TFilterList& filters, store::TFilterTemplateList& templates, int scope,
                       const FilterDialogContext& context, store::Prompts& prompts, QWidget* parent)
    : QDialog(parent), AllFields(new QListWidget), UsedFields(new QListWidget),
      AddBtn(new QPushButton(QStringLiteral("&Add"))), RemoveBtn(new QPushButton(QStringLiteral("&Remove"))),
      RemoveAllBtn(new QPushButton(QStringLiteral("Re&move All"))),
      EditBtn(new QPushButton(QStringLiteral("&Edit"))), SaveBtn(new QPushButton(QStringLiteral("&Save"))),
      LoadBtn(new QPushButton(QStringLiteral("&Load"))),
      ScopeGroup(new QGroupBox(QStringLiteral("Filter Scope"))),
      ApplyBtn(new QPushButton(QStringLiteral("A&pply"))), OkBtn(new QPushButton(QStringLiteral("&OK"))),
      CancelBtn(new QPushButton(QStringLiteral("&Cancel"))),
      HelpBtn(new QPushButton(QStringLiteral("&Help"))), m_filters(filters), m_templates(templates),
      m_context(context), m_prompts(prompts), m_filterable(search::filterableFields(context.fields)),
      m_original(filters.Snapshot())
{
    setObjectName(QStringLiteral("FilterDlg"));
    setWindowTitle(QStringLiteral("Set Filter"));
    setProperty("helpContext", helpContext);
    buildWindow();
    // Row i of AllFields is m_filterable[i], which addField relies on.
    for (const search::SearchField& field : m_filterable)
        AllFields->addItem(field.caption);
    AllFields->setCurrentRow(0);
    // A scope number with no button falls back to the first, All Records.
    Scopes.value(scope, Scopes.first())->setChecked(true);
    fillUsedList(0);
}

void TFilterDlg::buildWindow()
{
    AllFields->setObjectName(QStringLiteral("AllFields"));
    UsedFields->setObjectName(QStringLiteral("UsedFields"));
    AllFields->setToolTip(QStringLiteral("All Fields That Can Be Used In Filters"));
    UsedFields->setToolTip(QStringLiteral("Fields Used In Filter"));
    ApplyBtn->setToolTip(
        QStringLiteral("Close and Apply Filter - Use ONLY After You Have Modified The Filter"));
    OkBtn->setToolTip(QStringLiteral("Close and Update Filter Scope"));
    OkBtn->setDefault(true);
    auto* scopes = new QVBoxLayout(ScopeGroup);
    // Button order is the scope number: 0 All Records, 1 Normal Filter, 2 Reversed Filter;
    // chosenScope returns this index, and scopeAfter's 1 is Normal Filter.
    for (const char* caption : {"All Records", "Normal Filter", "Reversed Filter"}) {
        Scopes.append(new QRadioButton(QString::fromLatin1(caption)));
        scopes->addWidget(Scopes.last());
    }
    auto* explanation =
        new QLabel(QStringLiteral("Use it ONLY after you have modified the Filter and want the new "
                                  "filter to take effect or after Non-Stop Search."));
    explanation->setWordWrap(true);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("All Fields:")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Fields Used In Filter:")), 0, 2);
    lists->addWidget(AllFields, 1, 0);
    auto* middle = new QVBoxLayout;
    for (QPushButton* button : {AddBtn, RemoveBtn, RemoveAllBtn, EditBtn, SaveBtn, LoadBtn})
        middle->addWidget(button);
    middle->addStretch();
    lists->addLayout(middle, 1, 1);
    lists->addWidget(UsedFields, 1, 2);
    auto* scopeRow = new QHBoxLayout;
    scopeRow->addWidget(ScopeGroup);
    scopeRow->addWidget(explanation, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {ApplyBtn, OkBtn, CancelBtn, HelpBtn})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(scopeRow);
    layout->addLayout(buttons);

    connect(AddBtn, &QPushButton::clicked, this, &TFilterDlg::addField);
    connect(AllFields, &QListWidget::itemDoubleClicked, this, &TFilterDlg::addField);
    connect(RemoveBtn, &QPushButton::clicked, this, &TFilterDlg::removeField);
    connect(RemoveAllBtn, &QPushButton::clicked, this, &TFilterDlg::removeAll);
    connect(EditBtn, &QPushButton::clicked, this, &TFilterDlg::editCondition);
    connect(UsedFields, &QListWidget::itemDoubleClicked, this, &TFilterDlg::editCondition);
    connect(SaveBtn, &QPushButton::clicked, this, &TFilterDlg::saveTemplate);
    connect(LoadBtn, &QPushButton::clicked, this, &TFilterDlg::loadTemplate);
    // Apply and OK both close keeping the edited filter, with results 2 and Accepted that
    // scopeAfter tells apart.
    connect(ApplyBtn, &QPushButton::clicked, this, [this] { done(Apply); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { done(ScopeOnly); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
}

void TFilterDlg::reject()
{
    // Restore rebuilds every condition, so condition pointers taken before this no longer point
    // into the list.
    m_filters.Restore(m_original);
    QDialog::reject();
}

int TFilterDlg::chosenScope() const
{
    for (int i = 0; i < Scopes.size(); ++i)
        if (Scopes.at(i)->isChecked())
            return i;
    return 0;
}

// Apply always leads to scope 1; OK gives the chosen scope only when it differs, and any other
// result, Cancel included, gives none. Example: OK with scope 0 open and 2 chosen gives 2; OK with
// 2 open and 2 chosen gives none.
std::optional<int> TFilterDlg::scopeAfter(int result, int currentScope, int chosenScope)
{
    if (result == Apply)
        return 1;
    if (result == ScopeOnly && chosenScope != currentScope)
        return chosenScope;
    return std::nullopt;
}

const search::SearchField* TFilterDlg::fieldOfColumn(int column) const
{
    for (const search::SearchField& field : m_filterable)
        if (field.column == column)
            return &field;
    // A column that is not among the filterable fields gives null.
    return nullptr;
}

void TFilterDlg::fillUsedList(int selected)
{
    UsedFields->clear();
    for (int i = 0; i < m_filters.Count(); ++i) {
        const search::TFilter& condition = *m_filters.Condition(i);
        const search::SearchField* field = fieldOfColumn(condition.FieldPos);
        // A condition on a column with no filterable field is listed under its column number.
        auto* item = new QListWidgetItem(field ? field->caption : QString::number(condition.FieldPos));
        // Only defined conditions get the tick, so an added but unedited field shows without one.
        if (!condition.Undefined)
            item->setIcon(definedIcon());
        UsedFields->addItem(item);
    }
    // A pick past the end goes to the last row; with an empty list count minus one is -1, so no
    // row is current. Example: selected 3 with two conditions selects row 1.
    UsedFields->setCurrentRow(std::min(selected, static_cast<int>(UsedFields->count()) - 1));
    updateButtons();
}

void TFilterDlg::updateButtons()
{
    const bool used = UsedFields->count() > 0;
    RemoveBtn->setEnabled(used);
    RemoveAllBtn->setEnabled(used);
    EditBtn->setEnabled(used);
    // Apply needs at least one defined condition; added but unedited ones do not count.
    ApplyBtn->setEnabled(m_filters.HasDefinedCondition());
}

void TFilterDlg::addField()
{
    const int row = AllFields->currentRow();
    if (row < 0 || row >= m_filterable.size())
        return;
    const int column = m_filterable.at(row).column;
    // Each field holds at most one condition here: adding a field already in use selects its
    // condition instead.
    int index = m_filters.IndexOfField(column);
    if (index < 0)
        index = m_filters.AddCondition(column);
    fillUsedList(index);
}

void TFilterDlg::removeField()
{
    // DeleteCondition ignores -1 when no row is current. The list still shows the old rows when
    // currentRow is read again, so the selection stays at the same index: the next condition, or
    // the new last one when the last was removed.
    m_filters.DeleteCondition(UsedFields->currentRow());
    fillUsedList(UsedFields->currentRow());
}

void TFilterDlg::removeAll()
{
    m_filters.Clear();
    fillUsedList(0);
}

void TFilterDlg::editCondition()
{
    // Rows of UsedFields match condition indexes, since fillUsedList builds one item per condition
    // in order. Whatever the sub-dialog's result, the list is rebuilt so a condition it defined
    // gets its tick and the same row stays selected.
    const int row = UsedFields->currentRow();
    search::TFilter* condition = m_filters.Condition(row);
    const search::SearchField* field = condition ? fieldOfColumn(condition->FieldPos) : nullptr;
    if (!field)
        return;
    TFieldFilterDlg dialog(*condition, m_filters, *field, m_context, m_prompts, this);
    dialog.exec();
    fillUsedList(row);
}

void TFilterDlg::saveTemplate()
{
    const QString name = QInputDialog::getText(this, QStringLiteral("Save Filter As Template"),
                                               QString::fromLatin1(controls::TemplateNamePrompt));
    // An empty name, which a cancelled input box also gives, saves nothing. A name already among
    // the templates is refused with a message, not overwritten.
    if (name.isEmpty() || !messages::isStorableText(this, name))
        return;
    if (m_templates.IndexOfName(name) >= 0)
        m_prompts.error(QString::fromLatin1(controls::DuplicateTemplateMessage));
    else if (!m_templates.Add(name))
        m_prompts.error(QString::fromLatin1(search::TFilterList::SaveErrorMessage));
}

void TFilterDlg::loadTemplate()
{
    TLoadFiltersDlg chooser(m_templates, this);
    if (chooser.exec() != QDialog::Accepted || chooser.fileName().isEmpty())
        return;
    const QString path = m_templates.ContentPath(chooser.fileName());
    // The filter is emptied before loading. If the template has no content path or fails to load,
    // the filter file in the settings folder is loaded instead and the error shown; if that fails
    // too, the filter stays empty until Cancel restores the snapshot.
    m_filters.Clear();
    if (path.isEmpty() || !m_filters.LoadFromFile(path)) {
        m_filters.LoadFromFile(m_context.settingsFolder + QLatin1Char('/') + search::TFilterList::FileName);
        m_prompts.error(QString::fromLatin1(controls::ErrorLoadingTemplateMessage));
    }
    fillUsedList(0);
}

void ApplyFilterWithProgress(search::TFilterList& filters, QWidget* parent)
{
    // An empty filter marks nothing.
    if (filters.Count() == 0)
        return;
    const BusyCursor busy;
    TPercentDlg progress(parent);
    progress.setWindowTitle(QString::fromLatin1(search::TFilterList::ApplyingCaption));
    try {
        // The total is reset from the callback whenever it differs, so the window's scale follows
        // what ApplyFilter reports.
        filters.ApplyFilter([&progress](int done, int total) {
            if (progress.total() != total)
                progress.setTotal(total);
            progress.SetPosition(done);
        });
    } catch (const std::runtime_error& error) {
        // The records walked before the failure keep their new marks, the others their old ones.
        messages::error(parent, QStringLiteral("The filter marks could not be written: ") +
                                    QString::fromUtf8(error.what()));
    }
}
