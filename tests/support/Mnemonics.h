#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

// The Alt letters that more than one control of a window claims, one line each with the texts that claim it
// ("Alt+C: &Close | Restore From Ar&chive..."). Alt and
// such a letter only moves the focus between those controls: none of them is pressed. Controls hidden on
// the window (another tab page, a button shown only later) do not count; disabled ones do, since they may
// be enabled while the window is open.
inline QStringList clashingMnemonics(QWidget& window)
{
    QMap<QString, QStringList> claims;
    const auto claim = [&claims](const QString& text) {
        const QString letter = QKeySequence::mnemonic(text).toString();
        if (!letter.isEmpty())
            claims[letter] << text;
    };
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            claim(button->text());
        else if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy())
            claim(label->text());
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            claim(group->title());
        else if (auto* tabs = qobject_cast<QTabBar*>(control))
            for (int i = 0; i < tabs->count(); ++i)
                claim(tabs->tabText(i));
    }
    QStringList clashes;
    for (auto it = claims.cbegin(); it != claims.cend(); ++it)
        if (it.value().size() > 1)
            clashes << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(" | "));
    return clashes;
}
