#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace printing {

// A "Load ... Template" dialog: the templates of a settings file by name. Delete takes a template out of
// the dialog's list; OK writes the list back (only then do deletions reach the file) and copies the
// selected template into the current definition. Cancel forgets the deletions.
class TemplateLoadDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 100;
    static constexpr char DeleteQuestion[] = "Delete Selected Item?";

    QListWidget* TemplateList;
    QPushButton* OkButton;
    QPushButton* DeleteButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;

protected:
    TemplateLoadDlg(const QString& title, const QString& listCaption, QWidget* parent);
    void showNames(const QStringList& names);

    // What the list of the file does; writing throws settings::StreamError.
    virtual void deleteTemplate(int row) = 0;
    virtual void saveTemplates() = 0;
    virtual void useTemplate(int row) = 0;

private:
    void deleteSelected();
    void choose();
};

// A load dialog over the templates of a TemplateList: it reads them when it opens, and the one chosen
// is copied into the current definition.
template <typename List>
class TemplateListLoadDlg : public TemplateLoadDlg
{
protected:
    using Record = typename List::RecordType;

    TemplateListLoadDlg(const QString& title, const QString& listCaption, Record& current,
                        const QString& settingsFolder, QWidget* parent)
        : TemplateLoadDlg(title, listCaption, parent), m_current(current), m_settingsFolder(settingsFolder)
    {
        m_list.Load(settingsFolder);
        QStringList names;
        for (int i = 0; i < m_list.Count(); ++i)
            names.append(m_list.Item(i).Name);
        showNames(names);
    }

    void deleteTemplate(int row) override { m_list.Delete(row); }
    void saveTemplates() override { m_list.Save(m_settingsFolder); }
    void useTemplate(int row) override { m_current.CopyFrom(m_list.Item(row)); }

private:
    Record& m_current;
    QString m_settingsFolder;
    List m_list;
};

} // namespace printing
