/* Draws characters of an LVGL font that reads its glyphs from a raw font
 * file (FONT_NAME, made by --format lvgl-external) as LVGL would: the
 * file's bytes held in memory stand for the device's flash, and
 * FONT_NAME_read copies from them. Usage: lvglexternal RAWFILE HEX...
 * Prints "line_height H base_line B", then for each code point
 * "U+XXXX adv A box W H ofs X Y" and the box's rows of '#' and '.', or
 * "U+XXXX none" when the font has no glyph for it, or "U+XXXX unread"
 * when its record could not be read. */
#include "lvgl.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define JOINED(a, b) a##b
#define JOIN(a, b) JOINED(a, b)
#define READ_FUNCTION JOIN(FONT_NAME, _read)

extern const lv_font_t FONT_NAME;
int READ_FUNCTION(uint32_t offset, void * buffer, uint32_t length);

static unsigned char * flash;
static long flash_size;

/* With READ_ELSEWHERE, another file defines it (the README's). */
#ifndef READ_ELSEWHERE
int READ_FUNCTION(uint32_t offset, void * buffer, uint32_t length)
{
    if((long)offset + (long)length > flash_size)
        return -1;
    memcpy(buffer, flash + offset, length);
    return 0;
}
#endif

#if LVGL_VERSION_MAJOR == 8
static void print_bitmap(uint32_t letter, const lv_font_glyph_dsc_t * dsc)
{
    const uint8_t * bits = FONT_NAME.get_glyph_bitmap(&FONT_NAME, letter);
    if(!bits) {
        printf("U+%04X unread\n", (unsigned)letter);
        return;
    }
    printf("U+%04X adv %u box %u %u ofs %d %d\n", (unsigned)letter, (unsigned)dsc->adv_w, (unsigned)dsc->box_w,
           (unsigned)dsc->box_h, dsc->ofs_x, dsc->ofs_y);
    unsigned bit = 0;
    for(unsigned y = 0; y < dsc->box_h; ++y) {
        for(unsigned x = 0; x < dsc->box_w; ++x, ++bit)
            putchar(bits[bit / 8] & (0x80 >> (bit % 8)) ? '#' : '.');
        putchar('\n');
    }
}
#else
/* Rows further apart than the width, as LVGL aligns them on some targets. */
uint32_t lv_draw_buf_width_to_stride(uint32_t width, lv_color_format_t color_format)
{
    (void)color_format;
    return (width + 5u) / 4u * 4u;
}

static void print_bitmap(uint32_t letter, lv_font_glyph_dsc_t * dsc)
{
    static uint8_t data[264 * 256];
    lv_draw_buf_t buffer = {sizeof(data), data};
    memset(data, 0x55, sizeof(data));
    if(dsc->format != LV_FONT_GLYPH_FORMAT_A1 || dsc->resolved_font != &FONT_NAME) {
        printf("U+%04X bad description\n", (unsigned)letter);
        return;
    }
    const void * drawn = FONT_NAME.get_glyph_bitmap(dsc, &buffer);
    if(!drawn) {
        printf("U+%04X unread\n", (unsigned)letter);
        return;
    }
    printf("U+%04X adv %u box %u %u ofs %d %d\n", (unsigned)letter, (unsigned)dsc->adv_w, (unsigned)dsc->box_w,
           (unsigned)dsc->box_h, dsc->ofs_x, dsc->ofs_y);
    const uint32_t stride = lv_draw_buf_width_to_stride(dsc->box_w, LV_COLOR_FORMAT_A8);
    for(unsigned y = 0; y < dsc->box_h; ++y) {
        for(unsigned x = 0; x < dsc->box_w; ++x) {
            const uint8_t opacity = data[y * stride + x];
            putchar(opacity == 0xFF ? '#' : opacity == 0 ? '.' : '?');
        }
        putchar('\n');
    }
    /* The raw bitmap a draw unit may ask for instead: the same dots, 1 bit
     * each, rows running on. */
    dsc->req_raw_bitmap = 1;
    const uint8_t * bits = FONT_NAME.get_glyph_bitmap(dsc, NULL);
    bool same = bits != NULL;
    unsigned bit = 0;
    for(unsigned y = 0; same && y < dsc->box_h; ++y) {
        for(unsigned x = 0; x < dsc->box_w; ++x, ++bit)
            same = same && !(bits[bit / 8] & (0x80 >> (bit % 8))) == !data[y * stride + x];
    }
    if(!same)
        printf("raw bitmap differs\n");
}
#endif

int main(int argc, char ** argv)
{
    FILE * file = argc > 1 ? fopen(argv[1], "rb") : NULL;
    if(!file)
        return 2;
    fseek(file, 0, SEEK_END);
    flash_size = ftell(file);
    rewind(file);
    flash = malloc(flash_size > 0 ? (size_t)flash_size : 1u);
    if(!flash || fread(flash, 1, (size_t)flash_size, file) != (size_t)flash_size)
        return 2;
    fclose(file);
    printf("line_height %d base_line %d\n", (int)FONT_NAME.line_height, (int)FONT_NAME.base_line);
    for(int i = 2; i < argc; ++i) {
        const uint32_t letter = (uint32_t)strtoul(argv[i], NULL, 16);
        lv_font_glyph_dsc_t dsc;
        memset(&dsc, 0, sizeof(dsc));
        if(!FONT_NAME.get_glyph_dsc(&FONT_NAME, &dsc, letter, 0))
            printf("U+%04X none\n", (unsigned)letter);
        else
            print_bitmap(letter, &dsc);
    }
    free(flash);
    return 0;
}
