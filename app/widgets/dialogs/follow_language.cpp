#include "widgets/dialogs/follow_language.h"

#include "i18n/i18n.h"
#include "i18n/l10n.h"
#include "i18n/recent_lookups.h"

#include <QAbstractButton>
#include <QLabel>

#include <utility>

namespace orvo {

namespace {

// One followed text of its owner (its parent), named after the part it stands for.
class FollowedText : public QObject {
public:
    FollowedText(QObject* owner, const QString& part, i18n::KeyedText keyed, QString text,
                 std::function<QString()> shown, std::function<void(const QString&)> show)
        : QObject(owner), m_keyed(std::move(keyed)), m_last(std::move(text)), m_shown(std::move(shown)),
          m_show(std::move(show))
    {
        setObjectName(name(part));
        connect(&i18n::L10n::instance(), &i18n::L10n::changed, this, &FollowedText::relabel);
    }

    static QString name(const QString& part) { return QStringLiteral("followedText:") + part; }

private:
    void relabel()
    {
        if (m_shown() != m_last) {
            // Its owner set another text meanwhile: that one is the owner's to keep.
            deleteLater();
            disconnect(&i18n::L10n::instance(), nullptr, this, nullptr);
            return;
        }
        m_last = i18n::tr(m_keyed.key) + m_keyed.tail;
        m_show(m_last);
    }

    i18n::KeyedText m_keyed;
    QString m_last;
    std::function<QString()> m_shown;
    std::function<void(const QString&)> m_show;
};

}  // namespace

void followLanguage(QObject* owner, const QString& part, const QString& text, std::function<QString()> shown,
                    std::function<void(const QString&)> show)
{
    delete owner->findChild<QObject*>(FollowedText::name(part), Qt::FindDirectChildrenOnly);
    std::optional<i18n::KeyedText> keyed = i18n::recentKeyOf(text);
    if (!keyed)
        return;
    new FollowedText(owner, part, std::move(*keyed), text, std::move(shown), std::move(show));
}

void followLanguage(QLabel* label)
{
    followLanguage(label, QStringLiteral("text"), label->text(), [label] { return label->text(); },
                   [label](const QString& text) { label->setText(text); });
}

void followLanguage(QAbstractButton* button)
{
    followLanguage(button, QStringLiteral("text"), button->text(), [button] { return button->text(); },
                   [button](const QString& text) { button->setText(text); });
}

}  // namespace orvo
