#include "screens/social/social_platforms.h"
#include "widgets/views/code_pills.h"

#define L QStringLiteral

namespace orvo::social {

namespace {

PlatFieldDef field(const char* key, const char* label, bool secret, bool required, const QString& hint)
{
    return {QString::fromUtf8(key), QString::fromUtf8(label), secret, required, hint};
}

QString lines(std::initializer_list<const char*> parts)
{
    QStringList out;
    for (const char* part : parts)
        out.append(QString::fromUtf8(part));
    return out.join(QLatin1Char('\n'));
}

// App key, App secret and access token: the fields most platforms share.
QList<PlatFieldDef> keySecretToken(const char* keyLabel, const char* keyHint, const char* secretLabel,
                                   const char* secretHint, const char* tokenLabel, const char* tokenHint)
{
    return {field("api_key", keyLabel, false, false, QString::fromUtf8(keyHint)),
            field("api_secret", secretLabel, true, false, QString::fromUtf8(secretHint)),
            field("access_token", tokenLabel, true, false, QString::fromUtf8(tokenHint))};
}

QList<PlatConfigDef> makePlatforms()
{
    QList<PlatConfigDef> table;
    table.append({L("facebook"), L("Facebook"), true,
                  {field("api_key", "App ID", false, true, L("e.g. 1234567890123456")),
                   field("api_secret", "App Secret", true, true, L("From Settings → Basic"))},
                  {field("webhook_secret", "Webhook Verify Token", true, true,
                         L("Any string you choose (e.g. an_bolt_ticket_908)"))},
                  lines({"1. Go to developers.facebook.com/apps → Create App (Business type)",
                         "2. Copy App ID and App Secret from Settings → Basic", "3. Add Messenger product to your app",
                         "4. Invent any Webhook Verify Token (a random string) and paste below",
                         "5. Complete the \"Connect with Facebook\" OAuth flow on the web CRM — it fills the Page "
                         "Access Token and Page ID automatically",
                         "6. After connecting, configure the Webhook URL in your Meta App → Messenger → Webhooks"})});
    table.append({L("instagram"), L("Instagram"), false,
                  keySecretToken("App ID", "Meta App ID", "App Secret", "Meta App Secret", "Access Token",
                                 "Instagram Graph API token"),
                  {field("page_id", "Instagram Business Account ID", false, false, L("IG Business Account ID")),
                   field("business_account_id", "Facebook Page ID", false, false, L("Connected FB Page ID"))},
                  lines({"1. Go to developers.facebook.com/apps", "2. Use the same Meta App as Facebook (or create new)",
                         "3. Add Instagram Graph API product", "4. Your Instagram must be a Business or Creator account",
                         "5. Connect your Instagram account to a Facebook Page",
                         "6. Generate an access token with instagram_basic and instagram_manage_messages permissions",
                         "Instagram API works through the Meta/Facebook platform."})});
    table.append({L("twitter"), L("X (Twitter)"), false,
                  {field("api_key", "API Key", false, false, L("Consumer API Key")),
                   field("api_secret", "API Secret", true, false, L("Consumer API Secret")),
                   field("access_token", "Bearer Token", true, false, L("Bearer token for API v2")),
                   field("refresh_token", "Access Token (OAuth)", true, false, L("OAuth 2.0 access token"))},
                  {},
                  lines({"1. Go to developer.x.com", "2. Create a Project and then an App",
                         "3. Copy API Key, API Secret, and Bearer Token",
                         "4. Configure OAuth 2.0 in User Authentication Settings", "5. Set your Callback URL",
                         "Note: the free tier only allows posting. Reading and messaging requires Basic ($100/month) "
                         "or higher."})});
    table.append({L("youtube"), L("YouTube"), false,
                  {field("api_key", "API Key", false, false, L("Google Cloud API Key")),
                   field("access_token", "OAuth Access Token", true, false, L("OAuth 2.0 token")),
                   field("refresh_token", "OAuth Refresh Token", true, false, L("For auto-renewal"))},
                  {field("page_id", "Channel ID", false, false, L("UC..."))},
                  lines({"1. Go to Google Cloud Console", "2. Create or select a project",
                         "3. Enable YouTube Data API v3 in API Library", "4. Create an API Key in Credentials",
                         "5. Create OAuth 2.0 Client ID (Web application type)", "6. Set redirect URI and generate tokens"})});
    table.append({L("tiktok"), L("TikTok"), true,
                  {field("api_key", "Client Key", false, true, L("From TikTok Developer Portal")),
                   field("api_secret", "Client Secret", true, true, L("From TikTok Developer Portal")),
                   field("access_token", "Access Token", true, false, L("Obtained via OAuth flow"))},
                  {},
                  lines({"1. Go to developers.tiktok.com", "2. Register and go to Manage Apps → Create App",
                         "3. Select products: Content Posting API, Login Kit, etc.", "4. Copy Client Key and Client Secret",
                         "5. Submit app for review (required for video publishing)",
                         "Note: the API is limited — no comment replies, no messaging API."})});
    table.append({L("pinterest"), L("Pinterest"), false,
                  keySecretToken("App ID", "Pinterest App ID", "App Secret", "Pinterest App Secret", "Access Token",
                                 "OAuth access token"),
                  {},
                  lines({"1. Go to developers.pinterest.com/apps", "2. Create an app and copy App ID and App Secret",
                         "3. Configure Redirect URI for OAuth", "Note: no messaging or comments API available."})});
    table.append({L("whatsapp"), L("WhatsApp Business"), false,
                  {field("access_token", "Access Token", true, false, L("Permanent access token"))},
                  {field("phone_number_id", "Phone Number ID", false, false, L("e.g. 104857293846152")),
                   field("business_account_id", "WhatsApp Business Account ID", false, false, L("WABA ID")),
                   field("webhook_url", "Webhook URL (for receiving messages)", false, false,
                         L("https://crm.your-company.example/webhook/whatsapp")),
                   field("webhook_secret", "Webhook Verify Token", true, false, L("Your verify token"))},
                  lines({"1. Go to Meta Business Suite (business.facebook.com)",
                         "2. Create a Meta App on developers.facebook.com (Business type)", "3. Add WhatsApp product",
                         "4. Complete Business Verification", "5. Get Phone Number ID, WABA ID, and Access Token",
                         "6. Configure Webhook for incoming messages",
                         "Note: sending first requires approved Message Templates. Conversation-based pricing "
                         "applies."})});
    table.append({L("telegram"), L("Telegram"), true,
                  {field("bot_token", "Bot Token", true, false, L("e.g. 908172:QRS-TUV8605mnOpq-wvt39K4b8c706ry44"))},
                  {},
                  lines({"1. Open Telegram and find @BotFather", "2. Send the /newbot command",
                         "3. Follow instructions: enter bot name and username (must end with \"bot\")",
                         "4. Copy the Bot Token provided and paste it below",
                         "That's it! After saving, the system automatically tests the connection and registers the "
                         "webhook."})});
    table.append({L("viber"), L("Viber Bot"), true,
                  {field("bot_token", "Auth Token", true, false, L("Bot auth token from partners.viber.com"))},
                  {},
                  lines({"1. Մուտք գործեք partners.viber.com",
                         "2. Սեղմեք «Create Bot Account»",
                         "3. Լրացրեք բոտի անունը, URI-ն, կատեգորիան և լեզուն",
                         "4. Հաստատումից հետո կստանաք Authentication Token",
                         "5. Պատճենեք token-ը և տեղադրեք ստորև",
                         "Որոշ տարածաշրջաններում Viber-ն այլևս թույլ չի տալիս այդ կայքում բոտ-հաշիվներ ստեղծել․ "
                         "այդ դեպքում ընտրեք «Viber Business» տարբերակը։"})});
    table.append({L("viber_business"), L("Viber Business"), true,
                  {field("api_key", "BSP API Key", true, false, L("API key from your BSP (Sinch / Infobip / ...)")),
                   field("api_secret", "BSP API Secret", true, false, L("API secret (if your BSP requires one)")),
                   field("access_token", "Sender ID", false, true, L("Verified Viber Business sender name / brand id"))},
                  {field("base_url", "BSP API Endpoint URL", false, false, L("e.g. https://api.your-bsp.example/viber/v1"))},
                  lines({"Viber Business Messages-ի համար անհրաժեշտ է գործընկեր BSP (Business Solution Provider), "
                         "և ծառայությունը վճարովի է։ Կարող եք ընտրել Sinch, Infobip կամ IDT Express։",
                         "1. Կապվեք ընտրված BSP-ի վաճառքի թիմի հետ",
                         "2. Հաստատեք բիզնեսը (ՀՎՀՀ, գործունեության ոլորտ)",
                         "3. Ստացեք API տվյալները և հաստատված Sender ID",
                         "4. Մուտքագրեք դրանք ստորև"})});
    table.append({L("discord"), L("Discord"), false,
                  {field("api_key", "Client ID", false, false, L("Application Client ID")),
                   field("api_secret", "Client Secret", true, false, L("Application Client Secret")),
                   field("bot_token", "Bot Token", true, false, L("Bot token from Bot section"))},
                  {},
                  lines({"1. Go to the Discord Developer Portal", "2. Create New Application",
                         "3. Go to Bot section → Add Bot", "4. Copy Bot Token",
                         "5. In OAuth2, copy Client ID and Client Secret", "6. Set bot permissions and generate an invite link"})});
    table.append({L("threads"), L("Threads"), false,
                  keySecretToken("App ID", "Meta App ID", "App Secret", "Meta App Secret", "Access Token", "Threads API token"),
                  {},
                  lines({"1. Go to developers.facebook.com", "2. Create or select a Meta App", "3. Add Threads API product",
                         "4. Configure OAuth for user token", "Note: Threads has no DMs — only posting and comments."})});
    table.append({L("linkedin"), L("LinkedIn"), false,
                  keySecretToken("Client ID", "LinkedIn Client ID", "Client Secret", "LinkedIn Client Secret",
                                 "Access Token", "OAuth 2.0 token"),
                  {},
                  lines({"1. Go to the LinkedIn Developer Portal", "2. Create a new app",
                         "3. Get Client ID and Client Secret from the Auth tab", "4. Set OAuth redirect URLs",
                         "5. Request necessary API products (Marketing, Sharing, etc.)"})});
    table.append({L("snapchat"), L("Snapchat"), false,
                  keySecretToken("Client ID", "Snap Client ID", "Client Secret", "Snap Client Secret", "Access Token",
                                 "OAuth token"),
                  {},
                  lines({"1. Go to the Snap Developer Portal", "2. Create an app and get credentials"})});
    table.append({L("other"), L("Other"), false,
                  keySecretToken("API Key", "API Key or Client ID", "API Secret", "API Secret", "Access Token", "Access token"),
                  {},
                  QString()});
    return table;
}

}  // namespace

const QList<PlatConfigDef>& platforms()
{
    static const QList<PlatConfigDef> table = makePlatforms();
    return table;
}

bool isKnownPlatform(const QString& key)
{
    for (const PlatConfigDef& p : platforms())
        if (p.key == key)
            return true;
    return false;
}

const PlatConfigDef& platformConfig(const QString& key)
{
    for (const PlatConfigDef& p : platforms())
        if (p.key == key)
            return p;
    return platforms().constLast();
}

QString platformLabel(const QString& key)
{
    return isKnownPlatform(key) ? platformConfig(key).label : codeLabel(CodeKind::Platform, key);
}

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
