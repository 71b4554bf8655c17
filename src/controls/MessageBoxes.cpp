#include "MessageBoxes.h"

#include "HelpPages.h"
#include "settings/FileAccess.h"
#include "store/ProgramTexts.h"

#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

// Every message shown is also told to the log, off unless asked for (QT_LOGGING_RULES=
// "tessary.messages.info=true"): a run without a screen, or a report of a fault, keeps what was said.
Q_LOGGING_CATEGORY(shownMessages, "tessary.messages", QtWarningMsg)

namespace messages {

namespace {

QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                 int helpContext, QMessageBox::StandardButtons buttons)
{
    qCInfo(shownMessages).noquote() << text;
    QMessageBox box(icon, store::applicationTitle, text, buttons, parent);
    if (helpContext > 0) {
        // Help answers without closing the box, as a help button should.
        QPushButton* help = box.addButton(QMessageBox::Help);
        help->disconnect();
        QObject::connect(help, &QPushButton::clicked, [helpContext] { help::showContext(helpContext); });
    }
    // Escape answers No, or OK where that is the only answer: a Help button beside it must not keep the
    // box from closing.
    box.setEscapeButton(buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
    box.setProperty("helpContext", helpContext);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void error(QWidget* parent, const QString& text, int helpContext)
{
    show(parent, QMessageBox::Critical, text, helpContext, QMessageBox::Ok);
}

void warning(QWidget* parent, const QString& text, int helpContext)
{
    show(parent, QMessageBox::Warning, text, helpContext, QMessageBox::Ok);
}

void information(QWidget* parent, const QString& text, int helpContext)
{
    show(parent, QMessageBox::Information, text, helpContext, QMessageBox::Ok);
}

bool askYesNo(QWidget* parent, const QString& text, int helpContext)
{
    return show(parent, QMessageBox::Warning, text, helpContext, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QString unstorableCharactersMessage(const QString& text)
{
    const QString outside = settings::CharactersOutsideCp1252(text);
    if (outside.isEmpty())
        return {};
    QStringList named;
    for (qsizetype i = 0; i < outside.size(); ++i) {
        const bool pair = outside.at(i).isHighSurrogate() && i + 1 < outside.size();
        named.append(outside.mid(i, pair ? 2 : 1));
        if (pair)
            ++i;
    }
    return QStringLiteral("These characters cannot be stored: ") + named.join(QLatin1Char(' ')) +
           QStringLiteral("\nThe database and its settings hold Western European (Windows-1252) text "
                          "only. Nothing was changed.");
}

bool isStorableText(QWidget* parent, const QString& text)
{
    const QString message = unstorableCharactersMessage(text);
    if (message.isEmpty())
        return true;
    error(parent, message);
    return false;
}

} // namespace messages

void WidgetPrompts::error(const QString& text, int helpContext)
{
    messages::error(m_parent, text, helpContext);
}

void WidgetPrompts::warning(const QString& text, int helpContext)
{
    messages::warning(m_parent, text, helpContext);
}

void WidgetPrompts::information(const QString& text, int helpContext)
{
    messages::information(m_parent, text, helpContext);
}

bool WidgetPrompts::askYesNo(const QString& text, int helpContext)
{
    return messages::askYesNo(m_parent, text, helpContext);
}
