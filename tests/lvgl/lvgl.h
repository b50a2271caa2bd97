/* The declarations of LVGL's text fonts that a font's C file uses, for
 * the tests: written from LVGL's public lv_font.h, lv_font_fmt_txt.h and
 * lv_draw_buf.h, the ordinary (not LV_FONT_FMT_TXT_LARGE) glyph
 * descriptions, for LVGL 8.3 or 9.2 as LVGL_VERSION_MAJOR says. A field a
 * version lacks is absent, so that a font that sets it does not compile. */
#ifndef QUORVANE_TEST_LVGL_H
#define QUORVANE_TEST_LVGL_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifndef LVGL_VERSION_MAJOR
#error "give LVGL_VERSION_MAJOR (8 or 9)"
#endif
#if LVGL_VERSION_MAJOR == 8
#define LVGL_VERSION_MINOR 3
#else
#define LVGL_VERSION_MINOR 2
#endif
/* True when the configured major version equals x and its minor is at least y, with the patch
   level taken as 0. For 8.3, (8, 2, 5) and (8, 3, 0) hold, while (8, 3, 1) and (9, 0, 0) do not. */
#define LV_VERSION_CHECK(x, y, z) \
    (x == LVGL_VERSION_MAJOR && (y < LVGL_VERSION_MINOR || (y == LVGL_VERSION_MINOR && z <= 0)))
#define LV_ATTRIBUTE_LARGE_CONST
#define LV_FONT_FMT_TXT_LARGE 0

enum { LV_FONT_SUBPX_NONE, LV_FONT_SUBPX_HOR, LV_FONT_SUBPX_VER, LV_FONT_SUBPX_BOTH };

typedef struct {
    /* Byte offset of the glyph's first dot in glyph_bitmap; 20 bits end at 1048575. */
    uint32_t bitmap_index : 20;
    /* In sixteenths of a pixel, so 136 means 8.5 pixels and 4095 is the largest advance. */
    uint32_t adv_w : 12;
    uint8_t box_w;
    uint8_t box_h;
    int8_t ofs_x;
    int8_t ofs_y;
} lv_font_fmt_txt_glyph_dsc_t;

/* The implicit values 0 to 3 are also the type numbers lvglbinreader.h switches on, so the order
   must stay. */
typedef enum {
    LV_FONT_FMT_TXT_CMAP_FORMAT0_FULL,
    LV_FONT_FMT_TXT_CMAP_SPARSE_FULL,
    LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY,
    LV_FONT_FMT_TXT_CMAP_SPARSE_TINY,
} lv_font_fmt_txt_cmap_type_t;

/* A glyph id is glyph_id_start plus an offset. In a FORMAT0_TINY map starting at 0x20 with
   glyph_id_start 1, 0x41 is 33 places in and gets id 34. */
typedef struct {
    uint32_t range_start;
    uint16_t range_length;
    uint16_t glyph_id_start;
    /* Distances from range_start, not code points, in ascending order because LVGL searches them
       by halving. */
    const uint16_t * unicode_list;
    /* Untyped because the element size follows type: 8 bits for FORMAT0_FULL, 16 for SPARSE_FULL.
       The tiny types don't use it. */
    const void * glyph_id_ofs_list;
    uint16_t list_length;
    lv_font_fmt_txt_cmap_type_t type;
} lv_font_fmt_txt_cmap_t;

#if LVGL_VERSION_MAJOR == 8
typedef struct {
    uint32_t last_letter;
    uint32_t last_glyph_id;
} lv_font_fmt_txt_glyph_cache_t;
#endif

typedef struct {
    const uint8_t * glyph_bitmap;
    const lv_font_fmt_txt_glyph_dsc_t * glyph_dsc;
    const lv_font_fmt_txt_cmap_t * cmaps;
    const void * kern_dsc;
    uint16_t kern_scale;
    /* This and the next three bit-fields total 16 bits; at most 511 maps fit. */
    uint16_t cmap_num : 9;
    uint16_t bpp : 4;
    uint16_t kern_classes : 1;
    uint16_t bitmap_format : 2;
#if LVGL_VERSION_MAJOR == 8
    lv_font_fmt_txt_glyph_cache_t * cache;
#else
    uint8_t stride;
#endif
} lv_font_fmt_txt_dsc_t;

/* Declared ahead of its body because the glyph description points to a font while the font's
   callbacks take a glyph description. */
typedef struct _lv_font_t lv_font_t;

/* What a font's get_glyph_dsc fills in for a character. */
#if LVGL_VERSION_MAJOR == 8
typedef struct {
    const lv_font_t * resolved_font;
    uint16_t adv_w;
    uint16_t box_w;
    uint16_t box_h;
    int16_t ofs_x;
    int16_t ofs_y;
    uint8_t bpp : 4;
    uint8_t is_placeholder : 1;
} lv_font_glyph_dsc_t;
#else
typedef enum {
    LV_FONT_GLYPH_FORMAT_NONE = 0,
    LV_FONT_GLYPH_FORMAT_A1 = 0x01,
    LV_FONT_GLYPH_FORMAT_A2 = 0x02,
    LV_FONT_GLYPH_FORMAT_A4 = 0x04,
    LV_FONT_GLYPH_FORMAT_A8 = 0x08,
} lv_font_glyph_format_t;

typedef struct {
    /* The version 9 bitmap callback receives no font argument, so it finds its font here. */
    const lv_font_t * resolved_font;
    uint16_t adv_w;
    uint16_t box_w;
    uint16_t box_h;
    int16_t ofs_x;
    int16_t ofs_y;
    uint16_t stride;
    lv_font_glyph_format_t format;
    uint8_t is_placeholder : 1;
    /* When set, the callback returns the packed bits and lvglexternal.c passes no draw buffer;
       when clear, it fills one byte per dot. */
    uint8_t req_raw_bitmap : 1;
    int32_t outline_stroke_width;
    union {
        uint32_t index;
        const void * src;
    } gid;
    void * entry;
} lv_font_glyph_dsc_t;

/* A buffer LVGL draws from; a glyph's bitmap is written into its data,
 * its rows lv_draw_buf_width_to_stride() bytes apart. */
typedef enum { LV_COLOR_FORMAT_A8 = 0x0E } lv_color_format_t;
typedef struct lv_draw_buf_t {
    uint32_t data_size;
    uint8_t * data;
} lv_draw_buf_t;
/* Rows must be placed by this result, not by the width: lvglexternal.c returns 16 for a width of
   11. */
uint32_t lv_draw_buf_width_to_stride(uint32_t width, lv_color_format_t color_format);
#endif

#if LVGL_VERSION_MAJOR == 8
struct _lv_font_t {
    bool (*get_glyph_dsc)(const lv_font_t *, lv_font_glyph_dsc_t *, uint32_t letter, uint32_t letter_next);
    const uint8_t * (*get_glyph_bitmap)(const lv_font_t *, uint32_t);
    int16_t line_height;
    /* Distance from the bottom of the line up to the baseline: ascent 12 and descent -4 give
       line_height 16 and base_line 4. */
    int16_t base_line;
    uint8_t subpx : 2;
    int8_t underline_position;
    int8_t underline_thickness;
    const void * dsc;
    const lv_font_t * fallback;
    void * user_data;
};
const uint8_t * lv_font_get_bitmap_fmt_txt(const lv_font_t * font, uint32_t letter);
#else
struct _lv_font_t {
    bool (*get_glyph_dsc)(const lv_font_t *, lv_font_glyph_dsc_t *, uint32_t letter, uint32_t letter_next);
    const void * (*get_glyph_bitmap)(lv_font_glyph_dsc_t *, lv_draw_buf_t *);
    void (*release_glyph)(const lv_font_t *, lv_font_glyph_dsc_t *);
    int32_t line_height;
    int32_t base_line;
    uint8_t subpx : 2;
    uint8_t kerning : 1;
    uint8_t static_bitmap : 1;
    int8_t underline_position;
    int8_t underline_thickness;
    const void * dsc;
    const lv_font_t * fallback;
    void * user_data;
};
const void * lv_font_get_bitmap_fmt_txt(lv_font_glyph_dsc_t * g_dsc, lv_draw_buf_t * draw_buf);
#endif
bool lv_font_get_glyph_dsc_fmt_txt(const lv_font_t * font, lv_font_glyph_dsc_t * dsc_out, uint32_t unicode_letter,
                                   uint32_t unicode_letter_next);

#endif
