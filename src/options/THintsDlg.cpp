/*
 * Builds the Tips dialog and pages through the tips file one tip at a time. The constructor reads
 * the count, picks the first tip from the caller's random value and shows it. Previous and Next
 * step m_currentTip before calling ShowTip, which rereads the file for each tip. done writes the
 * check box back through the caller's bool reference, which has to outlive the dialog.
 */
#include "THintsDlg.h"

#include "HintsFile.h"
#include "store/Prompts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

THintsDlg::THintsDlg(const QString& hintsPath, bool& displayTipsOnStartup, store::Prompts& prompts,
                     int randomValue, QWidget* parent)
    : QDialog(parent), Memo(new QPlainTextEdit),
      DoNotDisplay(new QCheckBox(QStringLiteral("&Do Not Display Tips"))),
      PreviousBtn(new QPushButton(QStringLiteral("<< &Previous"))),
      NextBtn(new QPushButton(QStringLiteral("&Next >>"))),
      CloseBtn(new QPushButton(QStringLiteral("&Close"))), m_path(hintsPath),
      m_displayTips(displayTipsOnStartup), m_prompts(prompts)
{
    setObjectName(QStringLiteral("HintsDlg"));
    setWindowTitle(QStringLiteral("Tips"));
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    // With no focus, the memo cannot take the keyboard away from the buttons.
    Memo->setFocusPolicy(Qt::NoFocus);
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colours = Memo->palette();
    colours.setColor(QPalette::Base, QColor(0, 255, 255));
    colours.setColor(QPalette::Text, Qt::black);
    Memo->setPalette(colours);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(11);
    Memo->setFont(font);
    DoNotDisplay->setToolTip(QStringLiteral("Do Not Display Tips Window On Startup"));
    PreviousBtn->setToolTip(QStringLiteral("Display Previous Tip"));
    NextBtn->setToolTip(QStringLiteral("Display Next Tip"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(DoNotDisplay);
    buttons->addStretch();
    for (QPushButton* button : {PreviousBtn, NextBtn, CloseBtn}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    CloseBtn->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo, 1);
    layout->addLayout(buttons);
    resize(480, 240);

    connect(PreviousBtn, &QPushButton::clicked, this, [this] { ShowTip(--m_currentTip); });
    connect(NextBtn, &QPushButton::clicked, this, [this] { ShowTip(++m_currentTip); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    const std::optional<int> count = hints::ReadTipCount(m_path);
    // Both buttons start disabled, so they stay that way if the file cannot be opened and no tip
    // is shown.
    PreviousBtn->setEnabled(false);
    NextBtn->setEnabled(false);
    if (!count) {
        m_prompts.error(QString::fromLatin1(CannotOpenMessage));
        return;
    }
    m_tipCount = *count;
    // With a count of 0, FirstTip gives 0 and ShowTip looks for "[0]"; both buttons end disabled,
    // since 0 is neither above 1 nor below 0.
    m_currentTip = hints::FirstTip(m_tipCount, randomValue);
    ShowTip(m_currentTip);
}

void THintsDlg::ShowTip(int number)
{
    const hints::TipLookup tip = hints::ReadTip(m_path, m_tipCount, number);
    if (!tip.opened) {
        m_prompts.error(QString::fromLatin1(CannotOpenMessage));
        return;
    }
    // A missing heading leaves the memo's previous text in place.
    if (tip.found)
        Memo->setPlainText(tip.lines.join(QLatin1Char('\n')));
    // Previous is live above tip 1 and Next below the count, both judged from m_currentTip.
    PreviousBtn->setEnabled(m_currentTip > 1);
    NextBtn->setEnabled(m_currentTip < m_tipCount);
    // Moving the cursor to the start scrolls a long tip back to its top.
    QTextCursor start = Memo->textCursor();
    start.movePosition(QTextCursor::Start);
    Memo->setTextCursor(start);
}

void THintsDlg::done(int result)
{
    // OK, Escape and the title-bar button all end in done, so the flag is written whichever way
    // the dialog closes.
    m_displayTips = !DoNotDisplay->isChecked();
    QDialog::done(result);
}
