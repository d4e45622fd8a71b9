#pragma once

// Ready-made AI rule templates for the rule forms of mailboxes and PBX accounts: a row of chips,
// one per kind of action; a chip with one template hands it over at once, one with several opens
// a small picker first. The form puts the template's rule name and instructions into its fields.
//
//     auto* catalog = new RuleTemplateCatalog(emailRuleActionGroups, [this](const RuleTemplateVariation& v) {
//         m_name->setText(v.ruleName);
//         m_instructions->setPlainText(v.instructions);
//     }, this);

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;

namespace orvo {

class Chip;

// One template; every text is already translated.
struct RuleTemplateVariation {
    QString id;
    QString name;         // its title in the picker
    QString description;  // one line under the title
    QString ruleName;     // what the form puts into the rule's name
    QString instructions; // what the form puts into the rule's instructions
};

// One kind of action with its templates.
struct RuleTemplateGroup {
    QString id;
    QString icon;  // Material Icons glyph name
    QColor color;
    QString name;
    QString description;  // the chip's tool tip
    QList<RuleTemplateVariation> variations;
};

// A group whose texts come from the translation tables: the group's from "ruleTpl.g.<id>" (and
// ".d"), each variation's from "ruleTpl.v.<id>" (".d", ".n"); only the instructions depend on
// the channel ("ruleTpl.<channel>.<id>.t", channel "e" for e-mail, "p" for calls).
RuleTemplateGroup ruleTemplateGroup(const QString& id, const QString& icon, const QColor& color, const QString& channel,
                                    const QStringList& variationIds);

// The chip's text: the group's name, with " · " and the number of templates when it has several.
QString ruleTemplateChipText(const RuleTemplateGroup& group);

class RuleTemplateCatalog : public QWidget {
    Q_OBJECT
public:
    using Pick = std::function<void(const RuleTemplateVariation&)>;
    // Makes the groups with their texts in the current language; asked again at every change of
    // the language, so the chips and the templates they hand over follow it.
    using Groups = std::function<QList<RuleTemplateGroup>()>;

    RuleTemplateCatalog(Groups groups, Pick onPick, QWidget* parent = nullptr);

    const QList<RuleTemplateGroup>& groups() const { return m_groups; }
    const QList<Chip*>& chips() const { return m_chips; }

private:
    void tap(int index);
    void relabel();

    Groups m_makeGroups;
    QList<RuleTemplateGroup> m_groups;
    QLabel* m_title = nullptr;
    Pick m_onPick;
    QList<Chip*> m_chips;
};

}  // namespace orvo
