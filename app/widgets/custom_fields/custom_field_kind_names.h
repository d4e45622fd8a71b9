#pragma once

// The names of custom-field kinds in the inline definition editor: a short badge for its table
// and a longer name for its dialog's kind list, per interface language (fixed, not translation
// keys). Colour and file kinds have none.

#include <QString>
#include <QStringList>

namespace orvo {

// The 13 kinds the inline editor offers, in its list's order.
const QStringList& cfInlineKinds();
// The badge and the name of `kind` in `language` ("hy", "en", "ru"; another language reads the
// English ones); a kind without an entry gives the kind text itself.
QString cfKindBadge(const QString& language, const QString& kind);
QString cfKindName(const QString& language, const QString& kind);

}  // namespace orvo
