// The class packs of apps and of the frameworks apps bring, in the one order
// they are registered into a new process, after the platform's own packs
// (platform/class_packs.cpp): a framework before the apps that build on it
// (MediaPlayer before Music).
#include "platform/apps/app_store/store_kit_ui.h"
#include "platform/apps/instagram/instagram.h"
#include "platform/apps/mail/mail.h"
#include "platform/apps/mail/message_ui.h"
#include "platform/apps/messages/chatkit.h"
#include "platform/apps/music/music.h"
#include "platform/apps/phone/phone.h"
#include "platform/apps/safari/safari.h"
#include "platform/apps/telegram/telegram.h"
#include "platform/apps/tweetbot/tweetbot.h"
#include "platform/apps/twitter/twitter.h"
#include "platform/apps/whatsapp/whatsapp.h"
#include "platform/host/process.h"

namespace platform {

const std::vector<ClassPack>& appClassPacks() {
    static const std::vector<ClassPack> packs = {
        chatkit::classPack(),           // ChatKit, for Messages
        instagram::classPack(),         // Instagram
        mail::classPack(),              // Mail
        music::mediaPlayerClassPack(),  // MediaPlayer, for Music
        message_ui::classPack(),        // MessageUI, for Mail's compose sheet
        safari::classPack(),            // MobileSafari
        music::classPack(),             // Music
        phone::classPack(),             // Phone
        store::classPack(),             // StoreKitUI, for the App Store
        telegram::classPack(),          // Telegram
        tweetbot::classPack(),          // Tweetbot
        twitter::classPack(),           // Twitter
        whatsapp::classPack(),          // WhatsApp
    };
    return packs;
}

}  // namespace platform
