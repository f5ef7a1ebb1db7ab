// Calculator character codes -> Unicode, one table per model line.
// ASCII, tab, LF and CR stand for themselves; the glyphs of the calculator
// fonts map to look-alikes; codes that no name uses get distinct Latin
// letters so that any byte still shows and converts back.
// clang-format off
#include "calctext/CalcCharsetData.h"

const char32_t g_calcCharset4[256] = {
    /* 00 */ 0x0100,
    /* 01 */ 0x0101,
    /* 02 */ 0x0102,
    /* 03 */ 0x0103,
    /* 04 */ 0x0104,
    /* 05 */ 0x0105,
    /* 06 */ 0x0106,
    /* 07 */ 0x0107,
    /* 08 */ 0x0108,
    /* 09 */ 0x0009,
    /* 0A */ 0x000A,
    /* 0B */ 0x0109,
    /* 0C */ 0x010A,
    /* 0D */ 0x000D,
    /* 0E */ 0x010B,
    /* 0F */ 0x010C,
    /* 10 */ 0x010D,
    /* 11 */ 0x010E,
    /* 12 */ 0x010F,
    /* 13 */ 0x0110,
    /* 14 */ 0x0111,
    /* 15 */ 0x0112,
    /* 16 */ 0x0113,
    /* 17 */ 0x0114,
    /* 18 */ 0x0115,
    /* 19 */ 0x0116,
    /* 1A */ 0x0117,
    /* 1B */ 0x0118,
    /* 1C */ 0x0119,
    /* 1D */ 0x011A,
    /* 1E */ 0x011B,
    /* 1F */ 0x011C,
    /* 20 */ 0x0020,
    /* 21 */ 0x0021,
    /* 22 */ 0x0022,
    /* 23 */ 0x0023,
    /* 24 */ 0x0024,
    /* 25 */ 0x0025,
    /* 26 */ 0x0026,
    /* 27 */ 0x0027,
    /* 28 */ 0x0028,
    /* 29 */ 0x0029,
    /* 2A */ 0x002A,
    /* 2B */ 0x002B,
    /* 2C */ 0x002C,
    /* 2D */ 0x002D,
    /* 2E */ 0x002E,
    /* 2F */ 0x002F,
    /* 30 */ 0x0030,
    /* 31 */ 0x0031,
    /* 32 */ 0x0032,
    /* 33 */ 0x0033,
    /* 34 */ 0x0034,
    /* 35 */ 0x0035,
    /* 36 */ 0x0036,
    /* 37 */ 0x0037,
    /* 38 */ 0x0038,
    /* 39 */ 0x0039,
    /* 3A */ 0x003A,
    /* 3B */ 0x003B,
    /* 3C */ 0x003C,
    /* 3D */ 0x003D,
    /* 3E */ 0x003E,
    /* 3F */ 0x003F,
    /* 40 */ 0x0040,
    /* 41 */ 0x0041,
    /* 42 */ 0x0042,
    /* 43 */ 0x0043,
    /* 44 */ 0x0044,
    /* 45 */ 0x0045,
    /* 46 */ 0x0046,
    /* 47 */ 0x0047,
    /* 48 */ 0x0048,
    /* 49 */ 0x0049,
    /* 4A */ 0x004A,
    /* 4B */ 0x004B,
    /* 4C */ 0x004C,
    /* 4D */ 0x004D,
    /* 4E */ 0x004E,
    /* 4F */ 0x004F,
    /* 50 */ 0x0050,
    /* 51 */ 0x0051,
    /* 52 */ 0x0052,
    /* 53 */ 0x0053,
    /* 54 */ 0x0054,
    /* 55 */ 0x0055,
    /* 56 */ 0x0056,
    /* 57 */ 0x0057,
    /* 58 */ 0x0058,
    /* 59 */ 0x0059,
    /* 5A */ 0x005A,
    /* 5B */ 0x005B,
    /* 5C */ 0x005C,
    /* 5D */ 0x005D,
    /* 5E */ 0x005E,
    /* 5F */ 0x005F,
    /* 60 */ 0x0060,
    /* 61 */ 0x0061,
    /* 62 */ 0x0062,
    /* 63 */ 0x0063,
    /* 64 */ 0x0064,
    /* 65 */ 0x0065,
    /* 66 */ 0x0066,
    /* 67 */ 0x0067,
    /* 68 */ 0x0068,
    /* 69 */ 0x0069,
    /* 6A */ 0x006A,
    /* 6B */ 0x006B,
    /* 6C */ 0x006C,
    /* 6D */ 0x006D,
    /* 6E */ 0x006E,
    /* 6F */ 0x006F,
    /* 70 */ 0x0070,
    /* 71 */ 0x0071,
    /* 72 */ 0x0072,
    /* 73 */ 0x0073,
    /* 74 */ 0x0074,
    /* 75 */ 0x0075,
    /* 76 */ 0x0076,
    /* 77 */ 0x0077,
    /* 78 */ 0x0078,
    /* 79 */ 0x0079,
    /* 7A */ 0x007A,
    /* 7B */ 0x007B,
    /* 7C */ 0x007C,
    /* 7D */ 0x007D,
    /* 7E */ 0x007E,
    /* 7F */ 0x011D,
    /* 80 */ 0x011E,
    /* 81 */ 0x011F,
    /* 82 */ 0x02D7,  // hyphen character
    /* 83 */ 0x01C3,  // factorial !
    /* 84 */ 0x1D4D,  // grad mark
    /* 85 */ 0x0120,
    /* 86 */ 0x00B0,  // degree mark
    /* 87 */ 0x2192,  // arrow
    /* 88 */ 0x02B3,  // radian mark
    /* 89 */ 0x02D6,  // plus character
    /* 8A */ 0x1D670,  // hex A
    /* 8B */ 0x1D671,  // hex B
    /* 8C */ 0x1D672,  // hex C, nCr
    /* 8D */ 0x1D673,  // hex D
    /* 8E */ 0x1D674,  // hex E
    /* 8F */ 0x1D675,  // hex F
    /* 90 */ 0x0121,
    /* 91 */ 0x0122,
    /* 92 */ 0x0123,
    /* 93 */ 0x03C3,  // sigma
    /* 94 */ 0x1D31,  // exponent E
    /* 95 */ 0x0124,
    /* 96 */ 0x03B8,  // theta
    /* 97 */ 0x0125,
    /* 98 */ 0x03A3,  // Sigma
    /* 99 */ 0x0126,
    /* 9A */ 0x03C0,  // pi
    /* 9B */ 0x222B,  // integral
    /* 9C */ 0x0127,
    /* 9D */ 0x2212,  // negative sign
    /* 9E */ 0x0128,
    /* 9F */ 0x1D67F,  // nPr
    /* A0 */ 0x23E8,  // ten (10^x)
    /* A1 */ 0x231F,  // fraction mark
    /* A2 */ 0x2032,  // degrees-minutes-seconds mark
    /* A3 */ 0x00D7,  // times
    /* A4 */ 0x00F7,  // divide
    /* A5 */ 0x221A,  // root
    /* A6 */ 0x1D7F6,  // sequence subscript 0
    /* A7 */ 0x1D7F7,  // sequence subscript 1
    /* A8 */ 0x1D7F8,  // sequence subscript 2
    /* A9 */ 0x0129,
    /* AA */ 0x03C7,  // chi
    /* AB */ 0x1E57,  // p hat
    /* AC */ 0x2260,  // not equal
    /* AD */ 0x012A,
    /* AE */ 0x2264,  // less or equal
    /* AF */ 0x2265,  // greater or equal
    /* B0 */ 0x02E3,  // raised x (x-th root)
    /* B1 */ 0x012B,
    /* B2 */ 0x1E8B,  // x bar
    /* B3 */ 0x1E8F,  // y bar
    /* B4 */ 0x1E8D,  // x hat
    /* B5 */ 0x0177,  // y hat
    /* B6 */ 0x012C,
    /* B7 */ 0x21B5,  // newline arrow
    /* B8 */ 0x2148,  // imaginary unit
    /* B9 */ 0x2215,  // integer division mark
    /* BA */ 0x012D,
    /* BB */ 0x25E2,  // display triangle
    /* BC */ 0x012E,
    /* BD */ 0x012F,
    /* BE */ 0x0130,
    /* BF */ 0x0131,
    /* C0 */ 0x1D68F,  // femto
    /* C1 */ 0x1D699,  // pico
    /* C2 */ 0x1D697,  // nano
    /* C3 */ 0x00B5,  // micro
    /* C4 */ 0x1D696,  // milli
    /* C5 */ 0x1D694,  // kilo
    /* C6 */ 0x1D67C,  // Mega
    /* C7 */ 0x1D676,  // Giga
    /* C8 */ 0x1D683,  // Tera
    /* C9 */ 0x0420,  // Peta
    /* CA */ 0x0415,  // Exa
    /* CB */ 0x0132,
    /* CC */ 0x2099,  // subscript n
    /* CD */ 0x208A,  // subscript plus
    /* CE */ 0x0133,
    /* CF */ 0x0134,
    /* D0 */ 0x1D69B,  // r (polar)
    /* D1 */ 0x1D68A,  // sequence a
    /* D2 */ 0x0135,
    /* D3 */ 0x1D68B,  // sequence b
    /* D4 */ 0x0136,
    /* D5 */ 0x0137,
    /* D6 */ 0x0138,
    /* D7 */ 0x1D68E,  // e (e^x)
    /* D8 */ 0x0139,
    /* D9 */ 0x0578,  // n (count)
    /* DA */ 0x013A,
    /* DB */ 0x013B,
    /* DC */ 0x0433,  // r (graph)
    /* DD */ 0x1D687,  // X (graph)
    /* DE */ 0x1D688,  // Y (graph)
    /* DF */ 0x013C,
    /* E0 */ 0x013D,
    /* E1 */ 0x013E,
    /* E2 */ 0x00B2,  // superscript 2
    /* E3 */ 0x00B3,  // superscript 3
    /* E4 */ 0x013F,
    /* E5 */ 0x0140,
    /* E6 */ 0x0141,
    /* E7 */ 0x0142,
    /* E8 */ 0x0143,
    /* E9 */ 0x0144,
    /* EA */ 0x0145,
    /* EB */ 0x0146,
    /* EC */ 0x0147,
    /* ED */ 0x0148,
    /* EE */ 0x21D2,  // implies
    /* EF */ 0x0149,
    /* F0 */ 0x201A,  // comma mark
    /* F1 */ 0x2081,  // subscript 1
    /* F2 */ 0x2082,  // subscript 2
    /* F3 */ 0x2083,  // subscript 3
    /* F4 */ 0x2084,  // subscript 4
    /* F5 */ 0x2085,  // subscript 5
    /* F6 */ 0x2086,  // subscript 6
    /* F7 */ 0x014A,
    /* F8 */ 0x014B,
    /* F9 */ 0x014C,
    /* FA */ 0x014D,
    /* FB */ 0x014E,
    /* FC */ 0x207B,  // raised minus (-1)
    /* FD */ 0x208B,  // subscript minus (n-1)
    /* FE */ 0x231E,  // mixed fraction mark
    /* FF */ 0x014F,
};

const char32_t g_calcCharset5[256] = {
    /* 00 */ 0x0100,
    /* 01 */ 0x0101,
    /* 02 */ 0x0102,
    /* 03 */ 0x0103,
    /* 04 */ 0x0104,
    /* 05 */ 0x0105,
    /* 06 */ 0x0106,
    /* 07 */ 0x0107,
    /* 08 */ 0x0108,
    /* 09 */ 0x0009,
    /* 0A */ 0x000A,
    /* 0B */ 0x0109,
    /* 0C */ 0x010A,
    /* 0D */ 0x000D,
    /* 0E */ 0x010B,
    /* 0F */ 0x010C,
    /* 10 */ 0x010D,
    /* 11 */ 0x010E,
    /* 12 */ 0x010F,
    /* 13 */ 0x0110,
    /* 14 */ 0x0111,
    /* 15 */ 0x0112,
    /* 16 */ 0x0113,
    /* 17 */ 0x0114,
    /* 18 */ 0x0115,
    /* 19 */ 0x0116,
    /* 1A */ 0x0117,
    /* 1B */ 0x0118,
    /* 1C */ 0x0119,
    /* 1D */ 0x011A,
    /* 1E */ 0x011B,
    /* 1F */ 0x011C,
    /* 20 */ 0x0020,
    /* 21 */ 0x0021,
    /* 22 */ 0x0022,
    /* 23 */ 0x0023,
    /* 24 */ 0x0024,
    /* 25 */ 0x0025,
    /* 26 */ 0x0026,
    /* 27 */ 0x0027,
    /* 28 */ 0x0028,
    /* 29 */ 0x0029,
    /* 2A */ 0x002A,
    /* 2B */ 0x002B,
    /* 2C */ 0x002C,
    /* 2D */ 0x002D,
    /* 2E */ 0x002E,
    /* 2F */ 0x002F,
    /* 30 */ 0x0030,
    /* 31 */ 0x0031,
    /* 32 */ 0x0032,
    /* 33 */ 0x0033,
    /* 34 */ 0x0034,
    /* 35 */ 0x0035,
    /* 36 */ 0x0036,
    /* 37 */ 0x0037,
    /* 38 */ 0x0038,
    /* 39 */ 0x0039,
    /* 3A */ 0x003A,
    /* 3B */ 0x003B,
    /* 3C */ 0x003C,
    /* 3D */ 0x003D,
    /* 3E */ 0x003E,
    /* 3F */ 0x003F,
    /* 40 */ 0x0040,
    /* 41 */ 0x0041,
    /* 42 */ 0x0042,
    /* 43 */ 0x0043,
    /* 44 */ 0x0044,
    /* 45 */ 0x0045,
    /* 46 */ 0x0046,
    /* 47 */ 0x0047,
    /* 48 */ 0x0048,
    /* 49 */ 0x0049,
    /* 4A */ 0x004A,
    /* 4B */ 0x004B,
    /* 4C */ 0x004C,
    /* 4D */ 0x004D,
    /* 4E */ 0x004E,
    /* 4F */ 0x004F,
    /* 50 */ 0x0050,
    /* 51 */ 0x0051,
    /* 52 */ 0x0052,
    /* 53 */ 0x0053,
    /* 54 */ 0x0054,
    /* 55 */ 0x0055,
    /* 56 */ 0x0056,
    /* 57 */ 0x0057,
    /* 58 */ 0x0058,
    /* 59 */ 0x0059,
    /* 5A */ 0x005A,
    /* 5B */ 0x005B,
    /* 5C */ 0x005C,
    /* 5D */ 0x005D,
    /* 5E */ 0x005E,
    /* 5F */ 0x005F,
    /* 60 */ 0x0060,
    /* 61 */ 0x0061,
    /* 62 */ 0x0062,
    /* 63 */ 0x0063,
    /* 64 */ 0x0064,
    /* 65 */ 0x0065,
    /* 66 */ 0x0066,
    /* 67 */ 0x0067,
    /* 68 */ 0x0068,
    /* 69 */ 0x0069,
    /* 6A */ 0x006A,
    /* 6B */ 0x006B,
    /* 6C */ 0x006C,
    /* 6D */ 0x006D,
    /* 6E */ 0x006E,
    /* 6F */ 0x006F,
    /* 70 */ 0x0070,
    /* 71 */ 0x0071,
    /* 72 */ 0x0072,
    /* 73 */ 0x0073,
    /* 74 */ 0x0074,
    /* 75 */ 0x0075,
    /* 76 */ 0x0076,
    /* 77 */ 0x0077,
    /* 78 */ 0x0078,
    /* 79 */ 0x0079,
    /* 7A */ 0x007A,
    /* 7B */ 0x007B,
    /* 7C */ 0x007C,
    /* 7D */ 0x007D,
    /* 7E */ 0x007E,
    /* 7F */ 0x011D,
    /* 80 */ 0x1D670,  // hex A
    /* 81 */ 0x1D671,  // hex B
    /* 82 */ 0x1D672,  // hex C, nCr
    /* 83 */ 0x1D673,  // hex D
    /* 84 */ 0x1D674,  // hex E
    /* 85 */ 0x1D675,  // hex F
    /* 86 */ 0x1D67F,  // nPr
    /* 87 */ 0x011E,
    /* 88 */ 0x011F,
    /* 89 */ 0x0120,
    /* 8A */ 0x0121,
    /* 8B */ 0x0122,
    /* 8C */ 0x0123,
    /* 8D */ 0x0124,
    /* 8E */ 0x0125,
    /* 8F */ 0x0126,
    /* 90 */ 0x0127,
    /* 91 */ 0x0128,
    /* 92 */ 0x00B2,  // superscript 2
    /* 93 */ 0x0129,
    /* 94 */ 0x012A,
    /* 95 */ 0x012B,
    /* 96 */ 0x012C,
    /* 97 */ 0x012D,
    /* 98 */ 0x012E,
    /* 99 */ 0x012F,
    /* 9A */ 0x1D697,  // nano
    /* 9B */ 0x1D67C,  // Mega
    /* 9C */ 0x1D676,  // Giga
    /* 9D */ 0x1D683,  // Tera
    /* 9E */ 0x0420,  // Peta
    /* 9F */ 0x0415,  // Exa
    /* A0 */ 0x0130,
    /* A1 */ 0x2081,  // subscript 1
    /* A2 */ 0x2082,  // subscript 2
    /* A3 */ 0x2083,  // subscript 3
    /* A4 */ 0x2084,  // subscript 4
    /* A5 */ 0x2085,  // subscript 5
    /* A6 */ 0x2086,  // subscript 6
    /* A7 */ 0x0131,
    /* A8 */ 0x0132,
    /* A9 */ 0x0133,
    /* AA */ 0x1D69B,  // r (polar)
    /* AB */ 0x1E8B,  // x bar
    /* AC */ 0x1E8F,  // y bar
    /* AD */ 0x1E8D,  // x hat
    /* AE */ 0x0177,  // y hat
    /* AF */ 0x1E57,  // p hat
    /* B0 */ 0x0134,
    /* B1 */ 0x0135,
    /* B2 */ 0x0136,
    /* B3 */ 0x0137,
    /* B4 */ 0x0138,
    /* B5 */ 0x201A,  // comma mark
    /* B6 */ 0x0139,
    /* B7 */ 0x2033,  // quote mark
    /* B8 */ 0x00B3,  // superscript 3
    /* B9 */ 0x013A,
    /* BA */ 0x2212,  // negative sign
    /* BB */ 0x231F,  // fraction mark
    /* BC */ 0x1D31,  // exponent E
    /* BD */ 0x2148,  // imaginary unit
    /* BE */ 0x221E,  // infinity
    /* BF */ 0x222B,  // integral
    /* C0 */ 0x00D7,  // times
    /* C1 */ 0x00F7,  // divide
    /* C2 */ 0x1D7F6,  // sequence subscript 0
    /* C3 */ 0x1D7F7,  // sequence subscript 1
    /* C4 */ 0x1D7F8,  // sequence subscript 2
    /* C5 */ 0x013B,
    /* C6 */ 0x1D68E,  // e (e^x)
    /* C7 */ 0x013C,
    /* C8 */ 0x2260,  // not equal
    /* C9 */ 0x2264,  // less or equal
    /* CA */ 0x2265,  // greater or equal
    /* CB */ 0x221A,  // root
    /* CC */ 0x23E8,  // ten (10^x)
    /* CD */ 0x02E3,  // raised x (x-th root)
    /* CE */ 0x207B,  // raised minus (-1)
    /* CF */ 0x208B,  // subscript minus (n-1)
    /* D0 */ 0x2032,  // degrees-minutes-seconds mark
    /* D1 */ 0x00B0,  // degree mark
    /* D2 */ 0x02B3,  // radian mark
    /* D3 */ 0x1D4D,  // grad mark
    /* D4 */ 0x2099,  // subscript n
    /* D5 */ 0x208A,  // subscript plus, plus character
    /* D6 */ 0x02D7,  // hyphen character
    /* D7 */ 0x21D2,  // implies
    /* D8 */ 0x25E2,  // display triangle
    /* D9 */ 0x21B5,  // newline arrow
    /* DA */ 0x013D,
    /* DB */ 0x013E,
    /* DC */ 0x013F,
    /* DD */ 0x0140,
    /* DE */ 0x0141,
    /* DF */ 0x0142,
    /* E0 */ 0x0394,  // Delta
    /* E1 */ 0x220F,  // product
    /* E2 */ 0x03A3,  // Sigma
    /* E3 */ 0x2192,  // arrow
    /* E4 */ 0x03B8,  // theta
    /* E5 */ 0x00B5,  // micro
    /* E6 */ 0x03C0,  // pi
    /* E7 */ 0x03C3,  // sigma
    /* E8 */ 0x03C7,  // chi
    /* E9 */ 0x0143,
    /* EA */ 0x1D688,  // Y (graph)
    /* EB */ 0x0433,  // r (graph)
    /* EC */ 0x1D687,  // X (graph)
    /* ED */ 0x02C6,  // caret character
    /* EE */ 0x0144,
    /* EF */ 0x0145,
    /* F0 */ 0x0146,
    /* F1 */ 0x0147,
    /* F2 */ 0x0148,
    /* F3 */ 0x0149,
    /* F4 */ 0x014A,
    /* F5 */ 0x014B,
    /* F6 */ 0x014C,
    /* F7 */ 0x014D,
    /* F8 */ 0x014E,
    /* F9 */ 0x014F,
    /* FA */ 0x0150,
    /* FB */ 0x0151,
    /* FC */ 0x0152,
    /* FD */ 0x0153,
    /* FE */ 0x0154,
    /* FF */ 0x0155,
};
