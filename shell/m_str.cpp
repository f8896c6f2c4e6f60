/*
 * Builds the two key tables that connect language-file keys with members, the text table by
 * expanding the list of m_str.h and the caption table by hand.
 */
#include "shell/m_str.h"

#include <array>

namespace shell {

std::span<const MStrKey> mStrKeys() {
    static const std::array keys = {
#define VKT_MSTR_KEY(name, english) MStrKey{QStringLiteral("MStr." #name), &MStrRecord::name},
        VKT_MSTR_MEMBERS(VKT_MSTR_KEY)
#undef VKT_MSTR_KEY
    };
    // The span only points at the array. The array is static, so the span stays valid after the
    // return.
    return keys;
}

std::span<const MenuCaptionKey> menuCaptionKeys() {
    static const std::array keys = {
        MenuCaptionKey{QStringLiteral("MDIFrm.MnuSC.Caption"), &MenuCaptions::MnuSC},
        MenuCaptionKey{QStringLiteral("MDIFrm.MnuSC_S.Caption"), &MenuCaptions::MnuSC_S},
        MenuCaptionKey{QStringLiteral("MDIFrm.MnuSC_M.Caption"), &MenuCaptions::MnuSC_M},
        MenuCaptionKey{QStringLiteral("MDIFrm.MnuSC_Exit.Caption"), &MenuCaptions::MnuSC_Exit},
        MenuCaptionKey{QStringLiteral("MDIFrm.MnuSet.Caption"), &MenuCaptions::MnuSet},
        MenuCaptionKey{QStringLiteral("MDIFrm.MnuSet_Comm.Caption"), &MenuCaptions::MnuSet_Comm},
    };
    return keys;
}

} // namespace shell
