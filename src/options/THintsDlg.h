#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace store {
class Prompts;
}

// "Tips": one numbered tip of "hints.txt" at a time, starting with a random one, paged with Previous and
// Next. Closing it, whichever way, sets "Display Tips On Startup" to the opposite of "Do Not Display
// Tips".
class THintsDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr char CannotOpenMessage[] = "Cannot open the Hints file.";

    // randomValue picks the first tip (see hints::FirstTip); the program passes a fresh random number.
    THintsDlg(const QString& hintsPath, bool& displayTipsOnStartup, store::Prompts& prompts, int randomValue,
              QWidget* parent = nullptr);

    void ShowTip(int number);
    int TipCount() const { return m_tipCount; }
    int CurrentTip() const { return m_currentTip; }

    QPlainTextEdit* Memo;
    QCheckBox* DoNotDisplay;
    QPushButton* PreviousBtn;
    QPushButton* NextBtn;
    QPushButton* CloseBtn;

    void done(int result) override;

private:
    QString m_path;
    bool& m_displayTips;
    store::Prompts& m_prompts;
    int m_tipCount = 0;
    int m_currentTip = 0;
};
