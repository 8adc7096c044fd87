/*
 * Works out how to draw in a terminal from its environment texts. chafa's database gives the first
 * answer for picture kind and colour depth, TERM then corrects it, and the caller's choice
 * replaces the picture kind last. Flags that hang on the final kind or on other variables are
 * filled in after that, so the order of the steps matters.
 */
#include "terminal_kind.h"

#include <chafa.h>

#include <cstring>

#include "host/host.h"

// The value of name in the environment, or "".
static const char* variable(const char* const* environment, const char* name)
{
    size_t length = std::strlen(name);
    // The '=' must follow the name at once, so TERM does not match TERMINAL=x. An entry that
    // matched length characters is at least that long, so reading [length] stays inside it.
    for (const char* const* e = environment; e && *e; ++e)
        if (std::strncmp(*e, name, length) == 0 && (*e)[length] == '=')
            return *e + length + 1;
    return "";
}

static bool starts_with(const char* text, const char* start)
{
    return std::strncmp(text, start, std::strlen(start)) == 0;
}

terminal_kind detect_terminal(terminal_drawing choice, const char* const* environment)
{
    // chafa reads the environment only; an empty one stands for none.
    static const char* const none[] = {nullptr};
    ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(),
                                               const_cast<gchar**>(environment ? environment
                                                                               : none));
    terminal_kind kind{picture_kind::symbols, colour_depth::indexed_16, true, false};
    // Direct colour needs all three sequences, for setting both grounds at once and each alone;
    // with one lacking, the depth falls to 256 or stays at 16.
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT) &&
        chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FG_DIRECT) &&
        chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_BG_DIRECT))
        kind.depth = colour_depth::direct;
    else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256))
        kind.depth = colour_depth::indexed_256;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
        kind.picture = picture_kind::kitty;
    else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
        kind.picture = picture_kind::sixel;
    chafa_term_info_unref(info);

    const char* term = variable(environment, "TERM");
    // The DEC terminals that brought sixels, which chafa does not list.
    bool dec = starts_with(term, "vt340") || starts_with(term, "vt330") ||
               starts_with(term, "vt382");
    if (kind.picture == picture_kind::symbols && dec)
        kind.picture = picture_kind::sixel;
    // The Linux console's fonts have the half blocks but no quadrants; its
    // 16 colours are set to the picture's own.
    if (std::strcmp(term, "linux") == 0 || starts_with(term, "linux-")) {
        kind.quarters = false;
        kind.depth = colour_depth::linux_console;
    }

    if (choice == terminal_drawing::kitty)
        kind.picture = picture_kind::kitty;
    else if (choice == terminal_drawing::sixel)
        kind.picture = picture_kind::sixel;
    else if (choice == terminal_drawing::symbols)
        kind.picture = picture_kind::symbols;
    kind.spaces_only = !locale_is_utf8(environment);
    // A variable set to nothing counts as unset, since both give "".
    kind.whole_cells = *variable(environment, "MLTERM") != 0;
    // Tested after the choice, so that forced sixels get layers too; other kinds keep false.
    if (kind.picture == picture_kind::sixel)
        kind.image_layers = *variable(environment, "XTERM_VERSION") != 0 || dec;
    return kind;
}
