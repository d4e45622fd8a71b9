/*
 * Holds the platform table behind the account form and the lookups that turn a platform key into
 * its configuration, label or icon. The table is built once on first use and stores translation
 * keys, not translated text; label(), hint() and instructions() translate at each call, so a
 * language change needs no rebuild. Lookups scan the table in order and match keys exactly. The
 * last entry doubles as the fallback for unknown keys, which makes its position part of the
 * contract.
 */
#include "screens/social/social_platforms.h"

#include "i18n/i18n.h"
#include "widgets/views/code_pills.h"

// Must follow the includes, since it replaces every later bare L token. It takes string literals
// only; the const char* parameters below need fromUtf8().
#define L QStringLiteral

namespace orvo::social {

namespace {

// The values fill PlatFieldDef by position, so a member added or moved there must be matched here.
// The two adjacent flags are easy to swap: secret comes first, then required.
PlatFieldDef field(const char* key, const char* labelKey, bool secret, bool required, const char* hintKey,
                   const char* sample = "")
{
    return {QString::fromUtf8(key), QString::fromUtf8(labelKey), secret, required, QString::fromUtf8(hintKey),
            QString::fromUtf8(sample)};
}

// App key, App secret and access token: the fields most platforms share. The key's and the
// secret's hints name `owner`, the token's hint its own sample.
QList<PlatFieldDef> keySecretToken(const char* keyLabel, const char* keyHint, const char* secretLabel,
                                   const char* secretHint, const char* owner, const char* tokenHint,
                                   const char* tokenSample = "")
{
    // None of the three is required, and only the key is not secret. A platform that needs other
    // flags has to list its fields itself, as TikTok does.
    return {field("api_key", keyLabel, false, false, keyHint, owner),
            field("api_secret", secretLabel, true, false, secretHint, owner),
            field("access_token", "plat.f.accessToken", true, false, tokenHint, tokenSample)};
}

// Also filled by position. An empty name makes label() look the word up by key, and an empty
// instructions key means no setup text.
PlatConfigDef platform(const char* key, const char* name, bool profileFromPlatform, QList<PlatFieldDef> credentials,
                       QList<PlatFieldDef> extra, const char* instructionsKey)
{
    return {QString::fromUtf8(key), QString::fromUtf8(name), profileFromPlatform, std::move(credentials),
            std::move(extra), QString::fromUtf8(instructionsKey)};
}

// Append order is the order of the table, so a new platform goes before "other". The JSON keys are
// shared slots whose meaning the label sets per platform; changing a key changes where the value
// is stored and sent.
QList<PlatConfigDef> makePlatforms()
{
    QList<PlatConfigDef> table;
    // No access token is asked for here. The verify token is an additional field, yet required
    // like the two credentials.
    table.append(platform("facebook", "Facebook", true,
                          {field("api_key", "plat.f.appId", false, true, "plat.h.example", "1234567890123456"),
                           field("api_secret", "plat.f.appSecret", true, true, "plat.h.fromSettingsBasic")},
                          {field("webhook_secret", "plat.f.webhookVerifyToken", true, true, "plat.h.anyString",
                                 "an_bolt_ticket_908")},
                          "plat.setup.facebook"));
    table.append(platform("instagram", "Instagram", false,
                          keySecretToken("plat.f.appId", "plat.h.appIdOf", "plat.f.appSecret", "plat.h.appSecretOf", "Meta",
                                         "plat.h.apiTokenOf", "Instagram Graph"),
                          {field("page_id", "plat.f.igBusinessAccountId", false, false, "plat.h.igBusinessAccountId"),
                           field("business_account_id", "plat.f.fbPageId", false, false, "plat.h.connectedFbPageId")},
                          "plat.setup.instagram"));
    // The slots hold other things than their keys suggest: "access_token" takes the bearer token
    // and "refresh_token" the OAuth access token.
    table.append(platform("twitter", "X (Twitter)", false,
                          {field("api_key", "plat.f.apiKey", false, false, "plat.h.consumerKey"),
                           field("api_secret", "plat.f.apiSecret", true, false, "plat.h.consumerSecret"),
                           field("access_token", "plat.f.bearerToken", true, false, "plat.h.bearerV2"),
                           field("refresh_token", "plat.f.accessTokenOAuth", true, false, "plat.h.oauth2AccessToken")},
                          {}, "plat.setup.twitter"));
    // The channel ID goes under "page_id". Its hint key is empty, so the field shows "UC..."
    // untranslated.
    table.append(platform("youtube", "YouTube", false,
                          {field("api_key", "plat.f.apiKey", false, false, "plat.h.apiKeyOf", "Google Cloud"),
                           field("access_token", "plat.f.oauthAccessToken", true, false, "plat.h.oauth2Token"),
                           field("refresh_token", "plat.f.oauthRefreshToken", true, false, "plat.h.autoRenewal")},
                          {field("page_id", "plat.f.channelId", false, false, "", "UC...")}, "plat.setup.youtube"));
    table.append(platform("tiktok", "TikTok", true,
                          {field("api_key", "plat.f.clientKey", false, true, "plat.h.fromDevPortal", "TikTok"),
                           field("api_secret", "plat.f.clientSecret", true, true, "plat.h.fromDevPortal", "TikTok"),
                           field("access_token", "plat.f.accessToken", true, false, "plat.h.viaOAuth")},
                          {}, "plat.setup.tiktok"));
    table.append(platform("pinterest", "Pinterest", false,
                          keySecretToken("plat.f.appId", "plat.h.appIdOf", "plat.f.appSecret", "plat.h.appSecretOf",
                                         "Pinterest", "plat.h.oauthAccessToken"),
                          {}, "plat.setup.pinterest"));
    // The only credential is the token; the number, business account and webhook values are
    // additional fields. The webhook address has no hint key, so its sample is shown as it stands.
    table.append(platform("whatsapp", "WhatsApp Business", false,
                          {field("access_token", "plat.f.accessToken", true, false, "plat.h.permanentToken")},
                          {field("phone_number_id", "plat.f.phoneNumberId", false, false, "plat.h.example", "104857293846152"),
                           field("business_account_id", "plat.f.waBusinessAccountId", false, false, "plat.h.wabaId"),
                           field("webhook_url", "plat.f.webhookUrl", false, false, "",
                                 "https://crm.your-company.example/webhook/whatsapp"),
                           field("webhook_secret", "plat.f.webhookVerifyToken", true, false, "plat.h.verifyToken")},
                          "plat.setup.whatsapp"));
    table.append(platform("telegram", "Telegram", true,
                          {field("bot_token", "plat.f.botToken", true, false, "plat.h.example",
                                 "908172:QRS-TUV8605mnOpq-wvt39K4b8c706ry44")},
                          {}, "plat.setup.telegram"));
    table.append(platform("viber", "Viber Bot", true,
                          {field("bot_token", "plat.f.authToken", true, false, "plat.h.botAuthFrom", "partners.viber.com")},
                          {}, "plat.setup.viber"));
    // Here "access_token" carries the sender ID, which is why it is shown openly and is the one
    // required field, while "api_key" is secret, unlike in the other entries.
    table.append(platform("viber_business", "Viber Business", true,
                          {field("api_key", "plat.f.bspApiKey", true, false, "plat.h.bspKey"),
                           field("api_secret", "plat.f.bspApiSecret", true, false, "plat.h.bspSecret"),
                           field("access_token", "plat.f.senderId", false, true, "plat.h.senderName")},
                          {field("base_url", "plat.f.bspEndpoint", false, false, "plat.h.example",
                                 "https://api.your-bsp.example/viber/v1")},
                          "plat.setup.viber_business"));
    // The client pair and the bot token are separate credentials, and none is required.
    table.append(platform("discord", "Discord", false,
                          {field("api_key", "plat.f.clientId", false, false, "plat.h.appClientId"),
                           field("api_secret", "plat.f.clientSecret", true, false, "plat.h.appClientSecret"),
                           field("bot_token", "plat.f.botToken", true, false, "plat.h.botFromSection")},
                          {}, "plat.setup.discord"));
    table.append(platform("threads", "Threads", false,
                          keySecretToken("plat.f.appId", "plat.h.appIdOf", "plat.f.appSecret", "plat.h.appSecretOf", "Meta",
                                         "plat.h.apiTokenOf", "Threads"),
                          {}, "plat.setup.threads"));
    // The same three slots as for an app, labelled as client ID and client secret; the owner's
    // name fills the hints of both.
    table.append(platform("linkedin", "LinkedIn", false,
                          keySecretToken("plat.f.clientId", "plat.h.clientIdOf", "plat.f.clientSecret", "plat.h.clientSecretOf",
                                         "LinkedIn", "plat.h.oauth2Token"),
                          {}, "plat.setup.linkedin"));
    table.append(platform("snapchat", "Snapchat", false,
                          keySecretToken("plat.f.clientId", "plat.h.clientIdOf", "plat.f.clientSecret", "plat.h.clientSecretOf",
                                         "Snap", "plat.h.oauthToken"),
                          {}, "plat.setup.snapchat"));
    // Must stay last, because platformConfig() returns the last entry for unknown keys. With no
    // required field it can take whatever an unlisted service needs, and its empty name is
    // resolved by label().
    table.append(platform("other", "", false,
                          {field("api_key", "plat.f.apiKey", false, false, "plat.h.apiKeyOrClientId"),
                           field("api_secret", "plat.f.apiSecret", true, false, "plat.f.apiSecret"),
                           field("access_token", "plat.f.accessToken", true, false, "sa.accessToken")},
                          {}, ""));
    return table;
}

}  // namespace

// A local static is initialised once, even with several threads, and lives until the program ends,
// so references to its entries stay valid.
const QList<PlatConfigDef>& platforms()
{
    static const QList<PlatConfigDef> table = makePlatforms();
    return table;
}

// "other" counts as known. Case matters: "Facebook" is not found, "facebook" is.
bool isKnownPlatform(const QString& key)
{
    for (const PlatConfigDef& p : platforms())
        if (p.key == key)
            return true;
    return false;
}

// Never fails: "messenger", which the table lacks, yields the "other" entry. A caller that must
// tell the two apart asks isKnownPlatform() first.
const PlatConfigDef& platformConfig(const QString& key)
{
    for (const PlatConfigDef& p : platforms())
        if (p.key == key)
            return p;
    return platforms().constLast();
}

// The check comes first because platformConfig() would label an unknown key as "other" and hide
// which platform it was.
QString platformLabel(const QString& key)
{
    return isKnownPlatform(key) ? platformConfig(key).label() : codeLabel(CodeKind::Platform, key);
}

QString PlatFieldDef::label() const
{
    return i18n::tr(labelKey);
}

// With a text "From {v}" and the sample "TikTok" the field shows "From TikTok". A text without
// "{v}" ignores the sample, and an empty sample just removes the placeholder.
QString PlatFieldDef::hint() const
{
    return hintKey.isEmpty() ? sample : i18n::tr(hintKey).replace(L("{v}"), sample);
}

QString PlatConfigDef::label() const
{
    return name.isEmpty() ? codeLabel(CodeKind::Platform, key) : name;
}

// The empty key is caught here so that it never reaches the translation lookup.
QString PlatConfigDef::instructions() const
{
    return instructionsKey.isEmpty() ? QString() : i18n::tr(instructionsKey);
}

// Independent of the table: "messenger" has an icon without being listed, while listed platforms
// without a case here, such as "tiktok" or "other", get the globe "public".
QString platformIcon(const QString& key)
{
    if (key == L("facebook") || key == L("messenger") || key == L("threads"))
        return L("facebook");
    if (key == L("whatsapp") || key == L("telegram") || key == L("viber") || key == L("viber_business"))
        return L("chat_bubble_outline");
    if (key == L("youtube"))
        return L("play_circle_outline");
    if (key == L("instagram"))
        return L("photo_camera");
    return L("public");
}

}  // namespace orvo::social
