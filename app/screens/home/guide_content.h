#pragma once

// The texts of the user guide: ten sections, one per area of the sidebar, in each interface
// language. They are part of the page, not of the translation tables.

#include <QList>
#include <QString>

namespace orvo {

struct GuideSection {
    QString icon;  // the icon of the sidebar area the section explains
    QString title;
    QString body;
};

// The sections in `lang` ("hy", "en", "ru"); the Armenian ones for any other code.
QList<GuideSection> guideSections(const QString& lang);

}  // namespace orvo
