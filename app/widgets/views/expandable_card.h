#pragma once

#include <QFrame>
#include <QString>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace orvo {

class ClickableRow;
class ElidedLabel;

// A card with a header that opens and closes its body: an optional icon, the title, an optional
// subtitle and a chevron. Clicking the header (or Enter / Space on it) toggles the body.
class ExpandableCard : public QFrame {
    Q_OBJECT
public:
    explicit ExpandableCard(const QString& title, QWidget* body = nullptr, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setIconName(const QString& iconName);
    // The title's colour variant ("danger", "muted", ...; empty: the normal text colour).
    void setTitleTone(const QString& tone);
    // A widget of the caller's at the start of the header (instead of the icon) and one before the
    // chevron (a status pill, say; in a card too narrow for it beside the texts it goes under
    // them); owned from now on.
    void setLeading(QWidget* widget);
    void setTrailing(QWidget* widget);
    // The title and subtitle wrap instead of keeping one line (a card in a narrow column).
    void setTextsWrap(bool wrap);
    // A card that cannot open shows only its header, without the chevron, and takes no focus.
    void setExpandable(bool expandable);
    bool isExpandable() const { return m_expandable; }
    // The body (owned from now on; the previous one is deleted).
    void setBody(QWidget* body);
    QWidget* body() const { return m_body; }

    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    void toggle() { setExpanded(!m_expanded); }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    void render();

    ClickableRow* m_header;
    QLabel* m_icon;
    ElidedLabel* m_title;
    ElidedLabel* m_subtitle;
    QLabel* m_chevron;
    QHBoxLayout* m_headerRow;
    QVBoxLayout* m_texts;
    QWidget* m_bodyHolder;
    QVBoxLayout* m_bodyLayout;
    QWidget* m_body = nullptr;
    QString m_iconName;
    bool m_expanded = false;
    bool m_expandable = true;
};

}  // namespace orvo
