#include "widgets/dialogs/follow_language.h"

#include "i18n/lookup_record.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

#include <optional>

namespace orvo {

namespace {

// Sets the text `shown` reads in the new language through `show`, when the language before gave it.
template <typename Show>
void again(const QString& shown, Show show)
{
    if (std::optional<QString> text = i18n::retranslated(shown); text && *text != shown)
        show(*text);
}

void relabel(QWidget* w)
{
    if (!w->toolTip().isEmpty())
        again(w->toolTip(), [w](const QString& t) { w->setToolTip(t); });
    if (w->metaObject()->indexOfProperty("fullText") >= 0) {
        // A kit widget that draws its text cut or not at all keeps the whole of it there.
        again(w->property("fullText").toString(), [w](const QString& t) { w->setProperty("fullText", t); });
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        again(label->text(), [label](const QString& t) { label->setText(t); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        again(button->text(), [button](const QString& t) { button->setText(t); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Entry by entry in place: the chosen one and every entry's data stay.
        for (int i = 0; i < combo->count(); ++i)
            again(combo->itemText(i), [combo, i](const QString& t) { combo->setItemText(i, t); });
        if (combo->isEditable() && combo->lineEdit())
            again(combo->lineEdit()->placeholderText(), [combo](const QString& t) { combo->lineEdit()->setPlaceholderText(t); });
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        again(line->placeholderText(), [line](const QString& t) { line->setPlaceholderText(t); });
    } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
        again(text->placeholderText(), [text](const QString& t) { text->setPlaceholderText(t); });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        again(plain->placeholderText(), [plain](const QString& t) { plain->setPlaceholderText(t); });
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        again(group->title(), [group](const QString& t) { group->setTitle(t); });
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            again(tabs->tabText(i), [tabs, i](const QString& t) { tabs->setTabText(i, t); });
    }
}

}  // namespace

void relabelWithin(QWidget* root)
{
    relabel(root);
    const QList<QWidget*> inside = root->findChildren<QWidget*>();
    for (QWidget* w : inside)
        relabel(w);
}

}  // namespace orvo
