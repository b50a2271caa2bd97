/* Prints every glyph of an LVGL text font (FONT_NAME, 1 bit a dot,
 * uncompressed), found by walking its character maps as LVGL does, for the
 * tests to compare: "line_height H base_line B", then for each code point
 * "U+XXXX adv A box W H ofs X Y" and the box's rows of '#' and '.'. */
#include "lvgl.h"

#include <stdio.h>

extern const lv_font_t FONT_NAME;

/* The font's lookups are LVGL's; nothing here calls them. */
bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter,
                                   uint32_t unicode_letter_next)
{
    (void)font, (void)dsc_out, (void)unicode_letter, (void)unicode_letter_next;
    return false;
}
#if LVGL_VERSION_MAJOR == 8
const uint8_t * lv_font_get_bitmap_fmt_txt(const lv_font_t * font, uint32_t letter)
{
    (void)font, (void)letter;
    return NULL;
}
#else
const void * lv_font_get_bitmap_fmt_txt(lv_font_glyph_dsc_t * g_dsc, lv_draw_buf_t * draw_buf)
{
    (void)g_dsc, (void)draw_buf;
    return NULL;
}
#endif

static void dump_glyph(const lv_font_fmt_txt_dsc_t * dsc, uint32_t code, uint32_t id)
{
    const lv_font_fmt_txt_glyph_dsc_t * g = &dsc->glyph_dsc[id];
    const uint8_t * bits = dsc->glyph_bitmap + g->bitmap_index;
    printf("U+%04X adv %u box %u %u ofs %d %d\n", (unsigned)code, (unsigned)g->adv_w, (unsigned)g->box_w,
           (unsigned)g->box_h, g->ofs_x, g->ofs_y);
    unsigned bit = 0;
    for (unsigned y = 0; y < g->box_h; ++y) {
        for (unsigned x = 0; x < g->box_w; ++x, ++bit)
            putchar(bits[bit / 8] & (0x80 >> (bit % 8)) ? '#' : '.');
        putchar('\n');
    }
}

int main(void)
{
    const lv_font_fmt_txt_dsc_t * dsc = FONT_NAME.dsc;
    printf("line_height %d base_line %d\n", (int)FONT_NAME.line_height, (int)FONT_NAME.base_line);
    for (unsigned i = 0; i < dsc->cmap_num; ++i) {
        const lv_font_fmt_txt_cmap_t * map = &dsc->cmaps[i];
        const uint8_t * ids8 = map->glyph_id_ofs_list;
        const uint16_t * ids16 = map->glyph_id_ofs_list;
        if (map->type == LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY || map->type == LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL) {
            for (unsigned k = 0; k < map->range_length; ++k) {
                /* An offset of 0 past the first code point is no glyph. */
                if (map->type == LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL && k > 0 && ids8[k] == 0)
                    continue;
                const unsigned offset = map->type == LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL ? ids8[k] : k;
                dump_glyph(dsc, map->range_start + k, map->glyph_id_start + offset);
            }
        } else {
            for (unsigned k = 0; k < map->list_length; ++k) {
                const unsigned offset = map->type == LV_FONT_FMT_TXT_CMAP_SPARSE_FULL ? ids16[k] : k;
                dump_glyph(dsc, map->range_start + map->unicode_list[k], map->glyph_id_start + offset);
            }
        }
    }
    return 0;
}
