#pragma once
// The per-line character maps behind CalcCharset.h (internal data).

extern const char32_t g_calcCharset4[256];  // rk-3100/RKC-5600, font "VX380GRF"
extern const char32_t g_calcCharset5[256];  // SYMBOLA RK, font "VX380ALG"
