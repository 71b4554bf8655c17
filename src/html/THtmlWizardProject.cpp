// The wizard's side of the project: filling the controls and storing them back, the field list and its
// attribute panel, the group-by and report-type rules, the link pairs, page parts and templates.
#include "controls/MessageBoxes.h"
#include "FieldValues.h"
#include "HtmlColorBox.h"
#include "ProjectTexts.h"
#include "store/Session.h"
#include "TextAttrControls.h"
#include "THtmlAttrDlg.h"
#include "THtmlTemplateDlg.h"
#include "THtmlWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace html {

namespace {

// Yields the first character of the edit as a Latin-1 byte, or 0 when the edit is empty;
// QChar::toLatin1 also gives 0 for a character outside Latin-1.
quint8 letterOf(const QLineEdit* edit)
{
    const QString text = edit->text();
    return text.isEmpty() ? quint8(0) : static_cast<quint8>(text.at(0).toLatin1());
}

// Level 1 is the main page and 2 the second level; any other number, not only 3, selects the
// third-level page.
TPageData& levelPage(THtmlData& project, int level)
{
    return level == 1 ? project.MainPage : level == 2 ? project.Level2Page : project.Level3Page;
}

} // namespace

// --- Project and controls ------------------------------------------------------------------------------

void THtmlWizard::projectToControls()
{
    // m_loading stays true until every control is filled, so reportTypeChosen falls back to one
    // level silently instead of showing a refusal.
    m_loading = true;
    // An empty report folder is filled in with "html" under the database folder, so a new or
    // cleared project always shows a folder.
    if (m_project.ReportDir.isEmpty())
        m_project.ReportDir = m_session.folders.database + QStringLiteral("/html");
    ReportDirEdit->setText(m_project.ReportDir);
    ImageFormatBox->setCurrentIndex(m_project.ImageFormat == THtmlData::ConvertToJpeg ? 1 : 0);
    ImageFilesBox->setCurrentIndex(m_project.ImageFiles == 1 ? 1 : 0);
    ImageLetterEdit->setText(LetterText(m_project.ImageLetter));
    m_shownField = -1;
    fillSelectedFields();
    // A stored group-by position past the end of m_groupChoices becomes 0, the first entry; for
    // example, position 7 with five choices shows as 0.
    const auto choice = [this](quint8 position) { return position < m_groupChoices.size() ? position : 0; };
    GroupBy1Box->setCurrentIndex(choice(m_project.GroupBy1));
    // The second group-by is kept only when the first is set; a stored second choice with no first
    // choice is shown and stored as 0.
    GroupBy2Box->setCurrentIndex(GroupBy1Box->currentIndex() > 0 ? choice(m_project.GroupBy2) : 0);
    // The positions actually shown are written back, so the project never keeps a group-by that
    // the boxes could not display.
    m_project.GroupBy1 = static_cast<quint8>(GroupBy1Box->currentIndex());
    m_project.GroupBy2 = static_cast<quint8>(GroupBy2Box->currentIndex());
    IndividualCheck->setChecked(m_project.IndividualAttrs);
    for (int level = 1; level <= 3; ++level) {
        const TPageData& page = levelPage(m_project, level);
        LevelControls& controls = Levels[static_cast<size_t>(level - 1)];
        const bool included[] = {page.IncludeAttributes, page.IncludeHeader, page.IncludeBody,
                                 page.IncludeFooter};
        for (size_t part = 0; part < 4; ++part) {
            controls.include[part]->setChecked(included[part]);
            controls.define[part]->setEnabled(included[part]);
        }
        controls.templateEdit->setText(page.TemplateFile);
    }
    Levels[1].letterEdit->setText(LetterText(m_project.Level2Letter));
    Levels[2].letterEdit->setText(LetterText(m_project.Level3Letter));
    LinkList->clear();
    TargetList->clear();
    LinkList->addItems(m_project.LinkFields);
    // Only as many targets as there are link fields are listed, so row i of both lists is always
    // one pair even if TargetFields is longer.
    TargetList->addItems(m_project.TargetFields.mid(0, m_project.LinkFields.size()));
    // A stored report type the group-bys do not allow falls back to one level, without a message.
    m_previousType = 0;
    reportTypeChosen(m_project.ReportType <= THtmlData::ThreeLevel ? m_project.ReportType : 0);
    m_loading = false;
    // With loading over, the first selected field, if any, is shown in the attribute panel; with
    // no fields the panel is hidden.
    showField(SelectedFields->count() > 0 ? 0 : -1);
    updateTableColorVisibility();
}

void THtmlWizard::controlsToProject()
{
    // The shown field's panel values must be stored first, so the field being edited is not left
    // with the values it had when it was last shown.
    storeShownField();
    m_project.ReportDir = ReportDirEdit->text().trimmed().left(255);
    m_project.ImageFormat = static_cast<quint8>(ImageFormatBox->currentIndex());
    m_project.ImageFiles = static_cast<quint8>(ImageFilesBox->currentIndex());
    m_project.ImageLetter = letterOf(ImageLetterEdit);
    // checkedId() is -1 when no report-type button is checked; max clamps that to 0, the one-level
    // type.
    m_project.ReportType = static_cast<quint8>(std::max(0, ReportTypeGroup->checkedId()));
    m_project.GroupBy1 = static_cast<quint8>(GroupBy1Box->currentIndex());
    m_project.GroupBy2 = static_cast<quint8>(GroupBy2Box->currentIndex());
    m_project.IndividualAttrs = IndividualCheck->isChecked();
    for (int level = 1; level <= 3; ++level) {
        TPageData& page = levelPage(m_project, level);
        const LevelControls& controls = Levels[static_cast<size_t>(level - 1)];
        page.IncludeAttributes = controls.include[0]->isChecked();
        page.IncludeHeader = controls.include[1]->isChecked();
        page.IncludeBody = controls.include[2]->isChecked();
        page.IncludeFooter = controls.include[3]->isChecked();
        // Template paths, like the report folder, are trimmed and cut to 255 characters.
        page.TemplateFile = controls.templateEdit->text().trimmed().left(255);
    }
    m_project.Level2Letter = letterOf(Levels[1].letterEdit);
    m_project.Level3Letter = letterOf(Levels[2].letterEdit);
}

bool THtmlWizard::storeControls()
{
    controlsToProject();
    // All texts of the project are joined into one string, so one check and one message cover
    // every field name, template path and folder.
    return messages::isStorableText(this, ProjectTexts(m_project).join(QLatin1Char('\n')));
}

// Fields and link pairs whose labels are gone; when any went, the group-bys start again from "NONE".
void THtmlWizard::dropStaleChoices()
{
    const QStringList& labels = m_session.captions;
    const qsizetype fieldsBefore = m_project.Fields.size();
    // A field whose label is no longer among the session captions is removed together with its
    // display name, width and attributes.
    m_project.Fields.removeIf(
        [&labels](const TDataField& field) { return !labels.contains(field.FieldName); });
    bool dropped = m_project.Fields.size() != fieldsBefore;
    // The walk runs from the end so that removeAt does not shift pairs not yet checked. A link
    // whose target is missing from TargetFields is checked against an empty label.
    for (qsizetype i = m_project.LinkFields.size() - 1; i >= 0; --i) {
        if (!labels.contains(m_project.LinkFields.at(i)) ||
            !labels.contains(m_project.TargetFields.value(i))) {
            m_project.LinkFields.removeAt(i);
            if (i < m_project.TargetFields.size())
                m_project.TargetFields.removeAt(i);
            dropped = true;
        }
    }
    if (!dropped)
        return;
    m_project.GroupBy1 = 0;
    m_project.GroupBy2 = 0;
    // After a drop the whole wizard is refilled from the trimmed project, including the field
    // list, the group-by boxes and the link lists.
    projectToControls();
}

void THtmlWizard::fillSelectedFields()
{
    // The previous value of m_loading is restored afterwards, so a call from within
    // projectToControls leaves it true.
    const bool loading = m_loading;
    m_loading = true;
    SelectedFields->clear();
    for (const TDataField& field : m_project.Fields)
        SelectedFields->addItem(field.FieldName);
    m_loading = loading;
    updateFieldButtons();
}

void THtmlWizard::updateFieldButtons()
{
    const bool any = SelectedFields->count() > 0;
    // Include stays enabled whenever the table has fields, even when every one of them is already
    // selected; includeField then ignores a duplicate.
    IncludeButton->setEnabled(AllFields->count() > 0);
    IncludeAllButton->setEnabled(AllFields->count() > 0);
    for (QPushButton* b : {ExcludeButton, ExcludeAllButton, MoveUpButton, MoveDownButton})
        b->setEnabled(any);
}

// --- The field list -------------------------------------------------------------------------------------

void THtmlWizard::includeField()
{
    QListWidgetItem* item = AllFields->currentItem();
    if (!item)
        return;
    const QString label = item->text();
    // A label that is already selected is ignored without a message, so each label appears at most
    // once.
    for (const TDataField& field : m_project.Fields) {
        if (field.FieldName == label)
            return;
    }
    // The panel is stored into the current field before the list grows, because appending to
    // m_project.Fields may move the fields that shownField points into.
    storeShownField();
    m_project.Fields.append(TDataField(label));
    fillSelectedFields();
    // The cursor in the table's list moves to the next label so that repeated Include clicks add
    // fields in order; it stays on the last row at the end.
    AllFields->setCurrentRow(std::min(AllFields->currentRow() + 1, AllFields->count() - 1));
    m_shownField = -1;
    // The new field is made current only after m_shownField is cleared, so no panel values are
    // written over it.
    SelectedFields->setCurrentRow(SelectedFields->count() - 1);
}

void THtmlWizard::includeAllFields()
{
    // Every previous field is replaced, together with its per-field settings, by fresh fields in
    // caption order; the shown field is not stored first because it is discarded.
    m_project.Fields.clear();
    for (const QString& label : m_session.captions)
        m_project.Fields.append(TDataField(label));
    m_shownField = -1;
    fillSelectedFields();
    SelectedFields->setCurrentRow(0);
}

void THtmlWizard::excludeField()
{
    const int row = SelectedFields->currentRow();
    if (row < 0 || row >= m_project.Fields.size())
        return;
    m_project.Fields.removeAt(row);
    m_shownField = -1;
    fillSelectedFields();
    // The row that took the removed field's place is selected, or the new last row. Removing row 4
    // of 5 leaves 4 rows and selects row 3; removing the only field gives -1, which hides the
    // panel.
    const int next = std::min(row, static_cast<int>(SelectedFields->count()) - 1);
    SelectedFields->setCurrentRow(next);
    showField(next);
}

void THtmlWizard::excludeAllFields()
{
    m_project.Fields.clear();
    m_shownField = -1;
    fillSelectedFields();
    showField(-1);
}

void THtmlWizard::moveField(int by)
{
    const int row = SelectedFields->currentRow();
    const int to = row + by;
    // by is the step, -1 for up and +1 for down; moving row 0 up gives -1 and moving the last row
    // down reaches the size, and both are ignored.
    if (row < 0 || to < 0 || to >= m_project.Fields.size())
        return;
    storeShownField();
    m_project.Fields.move(row, to);
    m_shownField = -1;
    fillSelectedFields();
    SelectedFields->setCurrentRow(to);
}

// --- The attribute panel ------------------------------------------------------------------------------

TDataField* THtmlWizard::shownField()
{
    // The pointer is into m_project.Fields and is valid only until that list changes; it is null
    // while m_shownField is -1 or past the end.
    return m_shownField >= 0 && m_shownField < m_project.Fields.size() ? &m_project.Fields[m_shownField]
                                                                       : nullptr;
}

THtmlTextAttr& THtmlWizard::panelAttr(bool individual, bool label)
{
    TDataField* field = shownField();
    // The individual setting without a shown field falls back to the project-wide label or data
    // group.
    if (individual && field)
        return label ? field->LabelAttr : field->DataAttr;
    return label ? m_project.LabelAttr : m_project.DataAttr;
}

quint32& THtmlWizard::panelCellColor(bool individual, bool label)
{
    TDataField* field = shownField();
    if (individual && field)
        return label ? field->LabelCellColor : field->DataCellColor;
    return label ? m_project.LabelCellColor : m_project.DataCellColor;
}

void THtmlWizard::showPanelGroup()
{
    const bool individual = IndividualCheck->isChecked();
    const bool label = LabelAttributesButton->isChecked();
    Attr->show(panelAttr(individual, label));
    TableColorBox->setColor(panelCellColor(individual, label));
}

void THtmlWizard::storePanelGroup(bool individual, bool label)
{
    // Without a shown field nothing is stored, not even into the project-wide group.
    if (!shownField())
        return;
    Attr->store(panelAttr(individual, label));
    panelCellColor(individual, label) = TableColorBox->color();
}

void THtmlWizard::showField(int index)
{
    // The index is kept even when it is out of range; shownField then gives null and the attribute
    // box is hidden.
    m_shownField = index;
    TDataField* field = shownField();
    AttributesBox->setVisible(field != nullptr);
    if (!field)
        return;
    const bool loading = m_loading;
    m_loading = true;
    SelectedFields->setCurrentRow(index);
    NameEdit->setText(field->DisplayName);
    NameEdit->setCursorPosition(0);
    WidthEdit->setText(QString::number(field->WidthPx));
    // The spin box shows at most 9 decimals; a larger stored value is shown as 9 and becomes 9
    // when it is stored again.
    DecimalsSpin->setValue(std::min<int>(field->Decimals, 9));
    TotalCheck->setChecked(field->CalcTotal);
    const int position = m_values->labelPosition(field->FieldName);
    // The numeric settings are shown only when the label is found in the values and its kind is
    // numeric.
    NumericBox->setVisible(position >= 0 && m_values->kind(position) == FieldKind::Numeric);
    showPanelGroup();
    m_loading = loading;
}

void THtmlWizard::storeShownField()
{
    TDataField* field = shownField();
    if (!field)
        return;
    field->DisplayName = NameEdit->text().left(255);
    bool number = false;
    const int width = WidthEdit->text().toInt(&number);
    // A width that is not a whole number is stored as 0; for example, "12px" becomes 0.
    field->WidthPx = number ? width : 0;
    field->Decimals = static_cast<quint8>(DecimalsSpin->value());
    field->CalcTotal = TotalCheck->isChecked();
    m_project.IndividualAttrs = IndividualCheck->isChecked();
    storePanelGroup(m_project.IndividualAttrs, LabelAttributesButton->isChecked());
}

void THtmlWizard::switchChanged(bool label)
{
    // The switch has already moved when this runs, so the panel still holds the group of the other
    // state (!label); it is stored there before the new group is shown. Switching to Label stores
    // the data group, then shows the label group.
    storePanelGroup(IndividualCheck->isChecked(), !label);
    showPanelGroup();
}

void THtmlWizard::individualToggled(bool individual)
{
    m_project.IndividualAttrs = individual;
    // The panel is not refilled, so the values it shows are written into the group chosen by the
    // new state.
    storePanelGroup(individual, LabelAttributesButton->isChecked());
}

void THtmlWizard::tableColorChosen()
{
    // Choosing a cell colour while data attributes are edited turns off the transparent table.
    if (DataAttributesButton->isChecked())
        m_project.TransparentTable = false;
    storePanelGroup(IndividualCheck->isChecked(), LabelAttributesButton->isChecked());
}

void THtmlWizard::updateTableColorVisibility()
{
    // The table-colour control applies only to a tabular body, so for any other body format it is
    // hidden.
    const bool tabular = m_project.BodyFormat == THtmlData::Tabular;
    TableColorLabel->setVisible(tabular);
    TableColorBox->setVisible(tabular);
}

// --- Group-bys and report types -----------------------------------------------------------------------

void THtmlWizard::groupBy1Chosen(int choice)
{
    m_project.GroupBy1 = static_cast<quint8>(choice);
    // Returning the first group-by to the first entry also clears the second group-by and forces a
    // one-level report, because both deeper levels depend on it.
    if (choice == 0) {
        GroupBy2Box->setCurrentIndex(0);
        m_project.GroupBy2 = 0;
        reportTypeChosen(THtmlData::OneLevel);
    }
    GroupBy2Box->setEnabled(choice > 0);
}

void THtmlWizard::groupBy2Chosen(int choice)
{
    m_project.GroupBy2 = static_cast<quint8>(choice);
    // Clearing the second group-by lowers only a three-level report, to two levels; a two-level
    // report still has its first group-by.
    if (choice == 0 && ReportTypeGroup->checkedId() == THtmlData::ThreeLevel)
        reportTypeChosen(THtmlData::TwoLevel);
}

void THtmlWizard::reportTypeChosen(int type)
{
    const bool first = GroupBy1Box->currentIndex() > 0;
    const bool second = GroupBy2Box->currentIndex() > 0;
    const char* refusal = nullptr;
    if (type == THtmlData::TwoLevel && !first)
        refusal = TwoLevelRefusal;
    else if (type == THtmlData::ThreeLevel && !(first && second))
        refusal = ThreeLevelRefusal;
    // Two levels need the first group-by and three levels need both. During loading a refused type
    // becomes one level; otherwise the user is told and the previous type returns. For example,
    // with only the first group-by set, choosing three levels brings back two levels if that was
    // the previous type.
    if (refusal) {
        if (m_loading) {
            type = THtmlData::OneLevel;
        } else {
            messages::error(this, QString::fromLatin1(refusal));
            type = m_previousType;
        }
    }
    // The button is checked here rather than by the caller, so a refused choice also moves the
    // radio buttons back.
    ReportTypeGroup->button(type)->setChecked(true);
    m_previousType = type;
    m_project.ReportType = static_cast<quint8>(type);
    GroupBy2Box->setEnabled(first);
    applyLevelVisibility();
}

void THtmlWizard::applyLevelVisibility()
{
    const int type = ReportTypeGroup->checkedId();
    Levels[1].box->setVisible(type >= THtmlData::TwoLevel);
    Levels[2].box->setVisible(type == THtmlData::ThreeLevel);
    // The drawing takes the number of levels, which is one more than the type id: type 0 draws one
    // level.
    StructurePicture->setPixmap(StructureDrawing(type + 1));
}

// --- Hyperlinks --------------------------------------------------------------------------------------

void THtmlWizard::addLinkPair()
{
    // Both boxes must be past their first entry; the first entry of either box does not make a
    // pair.
    if (LinkFieldBox->currentIndex() <= 0 || TargetFieldBox->currentIndex() <= 0)
        return;
    const QString link = LinkFieldBox->currentText();
    // Each link field can be used only once, while a target field may serve several links.
    if (m_project.LinkFields.contains(link)) {
        messages::warning(this, QString::fromLatin1(LinkTakenMessage));
        return;
    }
    m_project.LinkFields.append(link);
    m_project.TargetFields.append(TargetFieldBox->currentText());
    // The two lists are appended in step, so row i of each stays the same pair as index i of the
    // project lists.
    LinkList->addItem(link);
    TargetList->addItem(TargetFieldBox->currentText());
}

void THtmlWizard::deleteLinkPair()
{
    const int row = LinkList->currentRow();
    // The row comes from the link list alone; both lists lose that row, which keeps them aligned.
    if (row < 0 || !messages::askYesNo(this, QString::fromLatin1(DeletePairQuestion)))
        return;
    m_project.LinkFields.removeAt(row);
    if (row < m_project.TargetFields.size())
        m_project.TargetFields.removeAt(row);
    // takeItem only detaches the item, so it is deleted here.
    delete LinkList->takeItem(row);
    delete TargetList->takeItem(row);
}

// --- Page parts -------------------------------------------------------------------------------------

void THtmlWizard::definePart(int level, int part)
{
    static const char* const suffixes[] = {" - Main Page", " - 2nd Level Pages", " - 3rd Level Pages"};
    // The controls are stored first so the dialog works on the project as it is shown now;
    // unstorable text stops it from opening.
    if (!storeControls())
        return;
    // The body of the level that holds the records is the record body; any other level's is an index.
    int dialogPart = part == 0   ? THtmlAttrDlg::AttributesPart
                     : part == 1 ? THtmlAttrDlg::HeaderPart
                     : part == 3
                         ? THtmlAttrDlg::FooterPart
                         : (level == m_project.Levels() ? THtmlAttrDlg::BodyPart : THtmlAttrDlg::IndexPart);
    // The dialog is given the project and the page of the level; the suffix picks the title by
    // level - 1.
    THtmlAttrDlg dialog(m_project, levelPage(m_project, level), dialogPart, this);
    dialog.setWindowTitle(dialog.windowTitle() + QString::fromLatin1(suffixes[level - 1]));
    stepAside();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    show();
    if (!accepted)
        return;
    // The page is assigned after the whole project, so the dialog's edits to this level's page
    // take precedence over that page inside dialog.project(). A cancelled dialog changes nothing.
    m_project = dialog.project();
    levelPage(m_project, level) = dialog.page();
    updateTableColorVisibility();
}

void THtmlWizard::selectTemplatePage(int level)
{
    QLineEdit* edit = Levels[static_cast<size_t>(level - 1)].templateEdit;
    // The file dialog starts from the path already typed; cancelling returns an empty name and the
    // path is kept.
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Select HTML Page"), edit->text(),
                                                      QStringLiteral("HTML Files (*.htm *.html)"));
    if (!file.isEmpty())
        edit->setText(file);
}

// --- Templates and Clear ------------------------------------------------------------------------------

void THtmlWizard::loadTemplate()
{
    // This uses the plain store without the text check, so loading is never refused; on acceptance
    // the controls are refilled from m_project.
    controlsToProject();
    THtmlTemplateDlg dialog(THtmlTemplateDlg::LoadMode, m_project, m_session.folders.database, this);
    if (dialog.exec() == QDialog::Accepted)
        projectToControls();
}

void THtmlWizard::saveTemplate()
{
    // Saving is refused when the project holds text its files cannot store; the message has
    // already been shown.
    if (!storeControls())
        return;
    THtmlTemplateDlg dialog(THtmlTemplateDlg::SaveMode, m_project, m_session.folders.database, this);
    dialog.exec();
}

void THtmlWizard::clearProject()
{
    if (!messages::askYesNo(this, QString::fromLatin1(ClearQuestion)))
        return;
    // A default project replaces every setting; projectToControls then fills in the default report
    // folder again.
    m_project = THtmlData();
    projectToControls();
}

} // namespace html
