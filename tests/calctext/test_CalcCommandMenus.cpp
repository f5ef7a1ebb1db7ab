// The calculator command menus against the lists they were written from:
// every menu with its path, every item's token and text, the counts, the
// texts made from the escape names, and the tokens each line lacks.

#include "calctext/CalcCommandMenus.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One menu a line: its path of titles, then its items in order, the token
// as page and code in hex (two digits for page 0) and the item's own text
// in angle quotes where it has one.
const char* const kMenuLists = R"LIST(
"&MENU" › "&MAT": 145 · 142 · 143 · 144
"&MENU" › "&STAT": 151
"&MENU" › "&STAT" › "&S-GPH": 24A · 24B · 24C
"&MENU" › "&STAT" › "&DRAW": 2CC · 2DC
"&MENU" › "&STAT" › "&GRAPH": 250 · 251 · 232 · 252 · 253 · 254 · 323 ‹ModifinedBox› · 255 · 256 · 257 · 258 · 259 · 25A · 25B · 25C · 25D · 25E · 233 · 235 · 23A · 23D ‹StackBar› · 23C · 23B · 23E
"&MENU" › "&STAT" › "&MARK": 24D · 24E · 24F
"&MENU" › "&STAT" › "&CALC": 240 · 241 · 242 · 243 · 244 · 245 · 246 · 247 · 248 · 249 · 234 · 236
"&MENU" › "&STAT" › "C&OLOR": 135 · 134 · 136
"&MENU" › "&STAT" › "&DISP": 299 ‹Percent› · 29A
"&MENU" › "&STAT" › "&WINDOW": 29B · 29C ‹O.lap› · 29D
"&MENU" › "&LIST": 2B0 · 2B1
"&MENU" › "&GRPH": 2C8 ‹G-SelOn› · 2D8 ‹G-SelOff›
"&MENU" › "&GRPH" › "&TYPE": 263 · 264 · 265 · 267 ‹X=cType› · 26A · 26B · 26C · 26D
"&MENU" › "&GRPH" › "&GMEM": 295 · 296
"&MENU" › "&GRPH" › "&COLOR": 138 · 137 · 139
"&MENU" › "&DYNA": 2CA ‹D-SelOn› · 2DA ‹D-SelOff› · 280 ‹D-Var›
"&MENU" › "&DYNA" › "&TYPE": 263 · 264 · 265
"&MENU" › "&RECUR": 2CB ‹R-SelOn› · 2DB ‹R-SelOff› · 310 · 311
"&MENU" › "&RECUR" › "&n,an..": 1A3 ‹n› · 1A0 ‹an› · 1A1 ‹an+1› · 1A7 ‹bn› · 1A8 ‹bn+1› · 312 ‹cn› · 313 ‹cn+1›
"&MENU" › "&RECUR" › "&TYPE": 290 ‹anType› · 291 ‹an+1Type› · 292 ‹an+2Type›
"&MENU" › "&RECUR" › "&COLOR": 138 · 137 · 139
"&MENU" › "T&ABLE": 2C9 ‹T-SelOn› · 2D9 ‹T-SelOff›
"&MENU" › "T&ABLE" › "&TYPE": 263 · 264 · 265
"&MENU" › "T&ABLE" › "&COLOR": 138 · 137 · 139
"&PROGRAM": ED · 3F · 0C ‹{Disp}› · 3A
"&PROGRAM" › "&JUMP": E2 · EC · E9 · E8 · 13
"&PROGRAM" › "&I/O": 210 · 18F ‹GetKey› · 211 · 212
"&PROGRAM" › "&IF": 200 · 201 · 202 · 203
"&PROGRAM" › "&FOR": 204 · 205 ‹To› · 206 ‹Step› · 207
"&PROGRAM" › "&WHLE": 208 · 209 · 20A · 20B
"&PROGRAM" › "C&TRL": ED · 20C · 20D · 20E
"&PROGRAM" › "&LOGIC": 1B0 · 1B1 · 1B3
"&PROGRAM" › "&LOGIC" › "&REL": 3D · 11 · 3E · 3C · 12 · 10
"&PROGRAM" › "C&LR": 218 · 219 · 21A · 31E
"&PROGRAM" › "&DISP": 223 · 220 · 222
"&PROGRAM" › "&DISP" › "&F-TBL": 22E · 224 · 225
"&PROGRAM" › "&DISP" › "&R-TBL": 22F · 22A · 226 · 228 ‹DrawRSigma-Con› · 227 · 229 ‹DrawRSigma-Plt›
"VA&RS" › "&V-WIN": 100 · 101 · 102 ‹Xscale› · 321 · 104 · 105 · 106 ‹Yscale› · 108 · 109 · 10A ‹Tpitch› · 110 ‹R-Xmin› · 111 ‹R-Xmax› · 112 ‹R-Xscale› · 322 · 114 ‹R-Ymin› · 115 ‹R-Ymax› · 116 ‹R-Yscale› · 118 ‹R-Tmin› · 119 ‹R-Tmax› · 11A ‹R-Tpitch›
"VA&RS" › "&FACT": 10B ‹Xfact› · 10C ‹Yfact›
"VA&RS" › "&STAT": AF ‹n›
"VA&RS" › "&STAT" › "&X": C2 · 9F · 8F ‹Sumx^2› · C4 ‹SDx(n)› · C5 ‹SDx(n-1)› · AE · BE
"VA&RS" › "&STAT" › "&Y": C3 · CF · BF ‹Sumy^2› · DF · C6 ‹SDy(n)› · C7 ‹SDy(n-1)› · AD · BD
"VA&RS" › "&STAT" › "&GRAPH": C8 ‹a› · C9 ‹b› · 11D ‹c› · 11E ‹d› · 11F ‹e› · CA ‹r› · 1D6 ‹r^2› · 176 · 9E · 177 · 8E ‹Mod› · 197 ‹H-Start› · 198 ‹H-pitch› · 199 · 19A
"VA&RS" › "&STAT" › "&PTS": 178 · 179 · 17A · 17B · 17C · 17D
"VA&RS" › "&STAT" › "&TEST": AF ‹n› · C2 · C5 ‹SDx(n-1)› · 1C0 ‹n1› · 1C1 ‹n2› · 1C2 ‹Meanx1› · 1C3 ‹Meanx2› · 1C4 ‹SDx1(n-1)› · 1C5 ‹SDx2(n-1)› · 1C6 ‹SDxp(n-1)› · 1D0 ‹F› · 1D7 ‹Fdf› · 1DA ‹SS› · 1DB ‹MS› · 1D8 ‹Edf› · 1DC ‹SSe› · 1DD ‹MSe›
"VA&RS" › "&STAT" › "&RESULT": 1D2 ‹p› · 1D1 ‹z› · 1D3 ‹t› · 1D5 ‹Chi› · 1D0 ‹F› · 1CA ‹Left› · 1CB ‹Right› · 1C7 ‹p-hat› · 1C8 ‹p1-hat› · 1C9 ‹p2-hat› · 1D9 ‹df› · 1D4 ‹s› · CA ‹r› · 1D6 ‹r^2›
"VA&RS" › "&GRAPH": 1F0 ‹Yn› · 1F1 ‹rn› · 1F2 ‹Xtn› · 1F3 ‹Ytn› · 1F4 ‹Xn›
"VA&RS" › "&DYNA": 10D ‹D-Start› · 10E ‹D-End› · 10F ‹D-Pitch›
"VA&RS" › "T&ABLE": 191 ‹F-Start› · 192 ‹F-End› · 193 ‹F-pitch› · 190 ‹F-Result›
"VA&RS" › "&RECUR": 194 ‹R-Result›
"VA&RS" › "&RECUR" › "&FORM": 1A0 ‹an› · 1A1 ‹an+1› · 1A2 ‹an+2› · 1A7 ‹bn› · 1A8 ‹bn+1› · 1A9 ‹bn+2› · 312 ‹cn› · 313 ‹cn+1› · 314 ‹cn+2›
"VA&RS" › "&RECUR" › "&RANGE": 195 ‹R-Start› · 196 ‹R-End› · 1A4 ‹a0› · 1A5 ‹a1› · 1A6 ‹a2› · 1AA ‹b0› · 1AB ‹b1› · 1AC ‹b2› · 315 ‹c0› · 316 ‹c1› · 317 ‹c2› · 1AD · 1AE · 318
"VA&RS" › "&EQUA": 162 ‹Simul-Result› · 160 ‹Simul-Coef› · 163 ‹Poly-Result› · 161 ‹Poly-Coef›
"VA&RS" › "&TVM": 164 ‹n› · 165 ‹Ipercent› · 166 ‹PV› · 167 ‹PMT› · 168 ‹FV› · 1CC ‹P/Y› · 1CD ‹C/Y›
"&KEY": 89 · 99 · A9 ‹×› · B9 ‹÷› · EB · 297 ‹StoV-Window› · 298 ‹RclV-Window› · 81 · 82 · 83 · 91 ‹sin-1› · 92 ‹cos-1› · 93 ‹tan-1› · 95 · 85 ‹ln› · B5 · A5 · 86 ‹odmocnina› · 96 ‹třetí odmocnina› · A8 · B8 ‹x-tá odmocnina› · 8B ‹X^2› · 9B ‹1/X› · BB · 0E · 0F ‹Exp› · 87 · CD · CE ‹Theta› · 150 ‹i› · D0 · C0 · 0D ‹Enter›
"&SET UP" › "&ANGL": DA · DB · DC
"&SET UP" › "&DISP": E3 · E4 · D9 · 30B · 30C · DD
"&SET UP" › "&CPLX": 308 · 309 ‹a+b i› · 30A ‹re^Theta i›
"&SET UP" › "&GRPH" › "&G-FUNC": 2C0 · 2D0
"&SET UP" › "&GRPH" › "&D-TYPE": 270 · 271
"&SET UP" › "&GRPH" › "&BG": 278 · 279
"&SET UP" › "&GRPH" › "&SIMUL": 2C1 · 2D1
"&SET UP" › "&GRPH" › "&COORD": 2C3 · 2D3
"&SET UP" › "&GRPH" › "G&RID": 27D · 27A
"&SET UP" › "&GRPH" › "&AXES": 2C2 · 2D2
"&SET UP" › "&GRPH" › "&LABEL": 2C4 · 2D4
"&SET UP" › "&STAT" › "S-&WIN": 260 · 261
"&SET UP" › "&STAT" › "&FILE": 31C · 2B8 · 2B9 · 2BA · 2BB · 2BC · 2BD
"&SET UP" › "&STAT" › "&RESID": 276 · 277
"&SET UP" › "D&ERIV": 2C5 · 2D5
"&SET UP" › "&T-VAR": 288 · 31D ‹VarList› · 2B2 · 2B3 · 2B4 · 2B5 · 2B6 · 2B7
"&SET UP" › "S&IGMA-DISP": 2C7 ‹Sigma-DispOn› · 2D7 ‹Sigma-DispOff›
"&SET UP" › "&P/L": 132 · 131 · 133
"&SET UP" › "L&OCUS": 2C6 · 2D6
"&CATALOG" › "&A": C8 ‹a(Reg)› · 309 ‹a+b i› · 306 ‹->a+b i› · 1A4 ‹a0› · 1A5 ‹a1› · 1A6 ‹a2› · 97 · 1A0 ‹an› · 1A1 ‹an+1› · 291 ‹an+1Type› · 1A2 ‹an+2› · 292 ‹an+2Type› · 1B0 · C0 · 1AD · 290 ‹anType› · 122 · 149 · 2D2 · 2C2
"&CATALOG" › "&B": C9 ‹b(Reg)› · 1AA ‹b0› · 1AB ‹b1› · 1AC ‹b2› · 23C · 278 · 279 · 135 · 138 · 1A7 ‹bn› · 1A8 ‹bn+1› · 1A9 ‹bn+2› · 1AE · 23E · 20D · 256
"&CATALOG" › "&C": 11D ‹c(Reg)› · 98 · 1CD ‹C/Y› · 315 ‹c0› · 316 ‹c1› · 317 ‹c2› · 1D5 ‹Chi› · 2A6 · 219 · 21A · 31E · 218 · D1 · 312 ‹cn› · 313 ‹cn+1› · 314 ‹cn+2› · 318 · 123 · 2D3 · 2C3 · 82 · 92 ‹cos-1› · A2 · B2 ‹cosh-1› · 24E · 25A · 245 · 14F
"&CATALOG" › "&D": 11E ‹d(Reg)› · 2DA ‹D-SelOff› · 2CA ‹D-SelOn› · 10E ‹D-End› · 10F ‹D-pitch› · 10D ‹D-Start› · 280 ‹D-Var› · 126 · 127 · 29A · DA · 2D5 · 2C5 · 121 · 1D9 ‹df› · 146 · 22E · 22F · 305 ‹->DMS› · 20A · 24F · 222 · 224 · 225 · 220 · 2DC · 2CC · 226 · 227 · 228 ‹DrawRSigma-Con› · 229 ‹DrawRSigma-Plt› · 223 · 22A · E8
"&CATALOG" › "&E": 11F ‹e(Reg)› · A5 · 1D8 ‹Edf› · 202 · DD · 30C · 30B · 25D · 248
"&CATALOG" › "&F": 1D0 ‹F(Stat)› · 192 ‹F-End› · 2A7 · 193 ‹F-pitch› · 190 ‹F-Result› · 191 ‹F-Start› · EA · 1D7 ‹Fdf› · 31C · 2B8 · 2B9 · 2BA · 2BB · 2BC · 2BD · 147 · E3 · 12B · 12A · 31B · 14 · 15 · 16 · 17 · 18 · 19 · 204 · B6 · 2D0 · 2C0 · 168 ‹FV›
"&CATALOG" › "&G": 2D8 ‹G-SelOff› · 2C8 ‹G-SelOn› · 270 · 271 · 18F · EC · DC · EE · EF · F4 · F5 ‹Graph(X,Y)=› · 262 · F0 · F1 · F2 · F3 · 136 · 139 · 27A · 27D
"&CATALOG" › "&H": 198 ‹H-pitch› · 197 ‹H-Start› · 252 · 2A4
"&CATALOG" › "&I": 150 ‹i(Complex)› · 148 · 200 · 203 · 125 · A6 · 1BC · DE · 2A2 · 165 ‹Ipercent› · E9 · 199
"&CATALOG" › "&L": 2D4 · 2C4 · E2 · 1CA ‹Left› · E1 · 257 · 23B · 242 · 151 · 152 ‹Delta List› · 14A · 85 ‹ln› · 210 · 2D6 · 2C6 · 95 · 25C · 247 · 235 · 236 · 20B
"&CATALOG" › "&M": 14B ‹Mat->List(› · 140 · 120 · BE · BD · 12E ‹Mean(› · 254 · 9E · 253 · 258 · 243 · 12F ‹Median(› · 12D · AE · AD · 8E ‹Mod› · 323 ‹ModifinedBox› · 1DB ‹MS› · 1DD ‹MSe›
"&CATALOG" › "&N": 1A3 ‹n(Recur)› · AF ‹n(Stat)› · 164 ‹n(TVM)› · 1C0 ‹n1› · 1C1 ‹n2› · 255 · 207 · D9 · 2A1 · 29D · 1B3 · 232
"&CATALOG" › "&O": 29C ‹O.lap› · 134 · 137 · 1B1
"&CATALOG" › "&P": 88 · 1D2 ‹p› · FB ‹P(› · 1CC ‹P/Y› · 1C7 ‹p-hat› · 1C8 ‹p1-hat› · 1C9 ‹p2-hat› · 132 · 133 · 131 · 265 · 299 ‹Percent(STAT)› · 14E ‹Percent(LIST)› · 19A · 23A · E0 · 2AA · 2A9 · 2A8 · 167 ‹PMT› · 161 ‹Poly-Coef› · 163 ‹Poly-Result› · 80 · 25E · 249 · 14D · ED · 166 ‹PV› · 2AD · 2AC · 2AB · 2AF
"&CATALOG" › "&Q": FC ‹Q(› · 176 · 177 · 259 · 244 · 25B · 246
"&CATALOG" › "&R": 1F1 ‹rn› · CA ‹r(Reg)› · 1D6 ‹r^2(Reg)› · 2DB ‹R-SelOff› · 2CB ‹R-SelOn› · 196 ‹R-End› · 194 ‹R-Result› · 195 ‹R-Start› · FD ‹R(› · 264 · DB · C1 · 296 · 294 · 298 ‹RclV-Window› · 30A ‹re^Theta i› · 307 ‹->re^Theta i› · 308 · A0 · 212 · 124 · 277 · 276 · 20C · 1CB ‹Right› · 1BD · D3 · 144 · 142 · 143 · 119 ‹R-Tmax› · 118 ‹R-Tmin› · 11A ‹R-Tpitch› · 322 · 111 ‹R-Xmax› · 110 ‹R-Xmin› · 112 ‹R-Xscale› · 115 ‹R-Ymax› · 114 ‹R-Ymin› · 116 ‹R-Yscale›
"&CATALOG" › "&S": 1D4 ‹s(Stat)› · 24A · 24B · 24C · 260 · 261 · 250 · E4 · 310 · 311 · 211 · 29B · 12C · 1B8 · 160 ‹Simul-Coef› · 162 ‹Simul-Result› · 2D1 · 2C1 · 81 · 91 ‹sin-1› · A1 · B1 ‹sinh-1› · 234 · 233 · 128 · 2B0 · 2B1 · 24D · 1DA ‹SS› · 1DC ‹SSe› · 23D ‹StackBar› · 206 ‹Step› · 295 · 293 · 297 ‹StoV-Window› · 20E · 14C · 145
"&CATALOG" › "&T": 1D3 ‹t› · 2D9 ‹T-SelOff› · 2C9 ‹T-SelOn› · FE ‹t(› · 83 · 93 ‹tan-1› · 2A0 · A3 · B3 ‹tanh-1› · 2A5 · 201 · 109 · 108 · 205 ‹To› · 10A ‹Tpitch› · 141
"&CATALOG" › "&V": 240 · 241 · 31D ‹VarList› · 2B2 · 2B3 · 2B4 · 2B5 · 2B6 · 2B7 · 288 · 2A3 · EB
"&CATALOG" › "&W": 208 · 209
"&CATALOG" › "&X": C2 · 1C2 ‹Meanx1› · 1C3 ‹Meanx2› · CB ‹x-hat› · 1F4 ‹Xn› · 267 ‹X=cType› · 178 · 1C4 ‹SDx1(n-1)› · 17A · 1C5 ‹SDx2(n-1)› · 17C · 321 · 10B ‹Xfact› · 101 · 100 · 1C6 ‹SDxp(n-1)› · 102 ‹Xscale› · 1F2 ‹Xtn› · 251 · C4 ‹SDx(n)› · C5 ‹SDx(n-1)›
"&CATALOG" › "&Y": C3 · CC ‹y-hat› · 1F0 ‹Yn› · 263 · 26B · 26A · 26D · 26C · 179 · 17B · 17D · 10C ‹Yfact› · 105 · 104 · 106 ‹Yscale› · 1F3 ‹Ytn› · C6 ‹SDy(n)› · C7 ‹SDy(n-1)›
"&CATALOG" › "&Z": 1D1 ‹z› · 320
"&CATALOG" › "GREK": 129 ‹Sigma(› · 2D7 ‹Sigma-DispOff› · 2C7 ‹Sigma-DispOn› · 9F · 8F ‹Sumx^2› · DF · CF · BF ‹Sumy^2›
"&CATALOG" › "CAL": AB · 8D · 9C ‹o(Deg)› · AC ‹r(Rad)› · BC ‹g(Gra)› · 8C ‹o'''› · 86 ‹root› · 96 ‹cubic-root› · B8 ‹x-root› · B5 · 9B ‹X^-1› · 8B ‹X^2› · A8 · BB · 87
"&CATALOG" › "PRGM": 3A · 3F · 0C ‹{Disp}› · 3D · 11 · 3C · 3E · 10 · 12 · 27 · 22 · 7E · 2A ‹*› · 23 · 2C · 28 · 29 · 5B · 5D · 7B · 7D
"&CATALOG" › "ENG": 0B · 0A · 09 · 08 · 07 · 06 ‹killo› · 05 · 04 · 03 · 02 · 01
)LIST";

// Tokens that must be disabled for ItemFamily::B, in hex and with the same separator as the menu
// lists, so that Tokens can read them. An entry added here also changes the count asserted in the
// last test.
const char* const kNotOnRk = "305 · 306 · 307 · 308 · 309 · 30A · 30B · 30C · 310 · 311 · 312 · 313 · 314 · 315 · 316 · 317 · 318 · 31B · 31C · 31D · 31E · 320 · 321 · 322 · 323";
// The same for ItemFamily::C. Two-digit entries are tokens of page 0: "13" stands for 0x013.
const char* const kNotOnSymbola = "13 · 14 · 15 · 16 · 17 · 18 · 19 · DD · F0 · F1 · F2 · F3 · F4 · F5 · 131 · 132 · 133 · 134 · 135 · 136 · 137 · 138 · 139 · 164 · 165 · 166 · 167 · 168 · 199 · 19A · 1B8 · 1BC · 1BD · 1C0 · 1C1 · 1C2 · 1C3 · 1C4 · 1C5 · 1C6 · 1C7 · 1C8 · 1C9 · 1CA · 1CB · 1CC · 1CD · 1D0 · 1D1 · 1D2 · 1D3 · 1D4 · 1D5 · 1D7 · 1D8 · 1D9 · 1DA · 1DB · 1DC · 1DD · 23A · 23B · 23C · 23D · 23E · 254 · 262 · 299 · 29A · 29B · 29C · 29D · 2B2 · 2B3 · 2B4 · 2B5 · 2B6 · 2B7 · 2B8 · 2B9 · 2BA · 2BB · 2BC · 2BD · 2C6 · 2C9 · 2D6 · 2D9";

// One expected item. hasText is kept apart from text so that a missing text of its own can be told
// from an empty one: "AF ‹n›" becomes 0xAF, true, "n", while "145" becomes 0x145, false, "".
struct ListedItem {
    int token;
    bool hasText;
    std::string text;
};

// One line of kMenuLists. The path runs from the menu bar title inwards, without the quotes but
// with the ampersands, because the table's titles are compared with them included.
struct ListedMenu {
    std::vector<std::string> path;
    std::vector<ListedItem> items;
};

// Cuts the text at each separator and keeps what follows the last one, so a text without a
// separator gives one part and an empty text one empty part. The separator must not be empty, or
// the search would never advance.
std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    // The step is the separator's size in bytes, not characters: in UTF-8 " · " takes four. In
    // "145 · 142" it is found at 3, the next part starts at 7, and the parts are "145" and "142".
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// Reads a plain token list without item texts, in its order and with duplicates kept, so the size
// of the result is the number of entries written. An entry that does not start with a hex number
// makes std::stoi throw, which fails the test instead of skipping the entry.
std::vector<int> Tokens(const std::string& list)
{
    std::vector<int> tokens;
    for (const std::string& token : Split(list, " · "))
        tokens.push_back(std::stoi(token, nullptr, 16));
    return tokens;
}

// Turns kMenuLists into the structure the table is compared with, one menu per line and in the
// order of the lines. The order matters, since the first test pairs the menus by index.
std::vector<ListedMenu> ListedMenus()
{
    std::vector<ListedMenu> menus;
    std::istringstream lines(kMenuLists);
    for (std::string line; std::getline(lines, line);) {
        // The raw string starts with a line break right after its opening bracket, so the first
        // line read is empty.
        if (line.empty())
            continue;
        // Searches for the quote that closes the last title together with the colon and the space,
        // so that a colon elsewhere does not end the path. The position is that of the quote: the
        // path ends one character after it and the items begin three after it.
        const size_t colon = line.find("\": ");
        ListedMenu menu;
        // Each part still has its quotes; dropping the first and the last character turns "&LIST"
        // in quotes into the bare &LIST.
        for (std::string title : Split(line.substr(0, colon + 1), " › "))
            menu.path.push_back(title.substr(1, title.size() - 2));
        for (const std::string& entry : Split(line.substr(colon + 3), " · ")) {
            // std::stoi stops at the first character that is no hex digit, so "323 ‹ModifinedBox›"
            // gives 0x323 and the text behind the space does no harm.
            ListedItem item{std::stoi(entry, nullptr, 16), false, {}};
            const size_t open = entry.find("‹");
            if (open != std::string::npos) {
                // The angle quote is several bytes long in UTF-8, so its own size is added rather
                // than 1. In "AF ‹n›" it opens at 3, the text starts at 6 and the closing quote is
                // at 7, which leaves one byte, "n".
                const size_t start = open + std::string("‹").size();
                item.hasText = true;
                item.text = entry.substr(start, entry.find("›") - start);
            }
            menu.items.push_back(item);
        }
        menus.push_back(menu);
    }
    return menus;
}

// Copies the titles in use into strings, so that paths are compared by content and not by pointer.
// Only the first `depth` entries are read; those behind them are null, as the counts test checks.
std::vector<std::string> PathOf(const CalcMenu& menu)
{
    std::vector<std::string> path;
    for (int i = 0; i < menu.depth; ++i)
        path.push_back(menu.path[i]);
    return path;
}

// The token as the lists write it, for failure messages: at least three digits, so 0x13 shows as
// "013". The buffer holds seven digits and the terminator; snprintf cuts off anything longer.
std::string Hex(int token)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%03X", token);
    return buffer;
}

} // namespace

// Compares the table with the lists position by position. The sizes and paths are asserted,
// because the loops index both sides with one counter and a shifted menu would make each later
// comparison meaningless; differences in single items are only expected, so one run reports them
// together.
TEST(CalcCommandMenus, EveryMenuAndItemIsTheListedOneInOrder)
{
    const std::vector<ListedMenu> listed = ListedMenus();
    // A fixed number beside the comparison with the table: a menu lost from both the list and the
    // table would otherwise go unnoticed.
    ASSERT_EQ(listed.size(), 101u);
    ASSERT_EQ(g_calcMenuCount, listed.size());
    for (size_t m = 0; m < listed.size(); ++m) {
        const CalcMenu& menu = g_calcMenus[m];
        ASSERT_EQ(PathOf(menu), listed[m].path) << m;
        // The messages below name only an index or a token, and a token can stand in several
        // menus, so the menu's last title is added to them.
        SCOPED_TRACE(listed[m].path.back());
        ASSERT_EQ(menu.count, listed[m].items.size());
        for (size_t i = 0; i < menu.count; ++i) {
            const CalcMenuItem& item = menu.items[i];
            EXPECT_EQ(item.token, listed[m].items[i].token) << i;
            // Fails in both directions: when the table has a text the list does not give, and when
            // it lacks one the list does.
            EXPECT_EQ(item.text != nullptr, listed[m].items[i].hasText) << Hex(item.token);
            // With a text on one side only, the check above has already reported the item;
            // comparing here as well would only repeat the failure.
            if (item.text && listed[m].items[i].hasText) {
                EXPECT_EQ(CalcMenuItemText(item), listed[m].items[i].text) << Hex(item.token);
            }
        }
    }
}

// Checks the table by its totals, independently of the parsed lists, so a mistake made in both the
// lists and the table still shows as a wrong count.
TEST(CalcCommandMenus, CountsPerMenuBarMenuAndDistinctTokens)
{
    // A menu's own items come before the menus below it, so the menus can
    // be built in table order; no path repeats.
    std::set<std::vector<std::string>> seen;
    std::map<std::string, size_t> itemsPerMenu;
    std::set<int> tokens;
    size_t items = 0, overrides = 0;
    for (size_t m = 0; m < g_calcMenuCount; ++m) {
        const CalcMenu& menu = g_calcMenus[m];
        std::vector<std::string> path = PathOf(menu);
        // insert reports false for a path already in the set, which is how a repeated menu is
        // caught.
        EXPECT_TRUE(seen.insert(path).second) << path.back();
        // Path entries beyond the menu's depth must be null, up to the third. For a menu of depth
        // 1 the loop looks at path[1] and path[2]; for one of depth 3 it does not run.
        for (size_t depth = path.size() + 1; depth <= 3; ++depth)
            EXPECT_EQ(menu.path[depth - 1], nullptr);
        // Items are summed under the menu bar title, whatever the depth of the menu that holds
        // them.
        itemsPerMenu[path.front()] += menu.count;
        items += menu.count;
        for (size_t i = 0; i < menu.count; ++i) {
            tokens.insert(menu.items[i].token);
            // The comparison counts as 1 or 0, so this adds up the items with a text of their own.
            overrides += menu.items[i].text != nullptr;
        }
    }
    // The six numbers add up to the total checked below: 105 + 54 + 137 + 33 + 56 + 473 = 858.
    // Adding an item to the table means changing its menu's number here and the total, and the two
    // counts after it where they are affected.
    const std::map<std::string, size_t> expected = {
        {"&MENU", 105}, {"&PROGRAM", 54}, {"VA&RS", 137}, {"&KEY", 33}, {"&SET UP", 56}, {"&CATALOG", 473},
    };
    EXPECT_EQ(itemsPerMenu, expected);
    EXPECT_EQ(items, 858u);
    // The other 536 of the 858 items get their text from the token's escape name.
    EXPECT_EQ(overrides, 322u);
    // Fewer than the items, because a token may stand in several menus: 138 is in three "&COLOR"
    // menus and again in the catalog under "&B".
    EXPECT_EQ(tokens.size(), 484u);
    // The menu bar order.
    std::vector<std::string> bar;
    // A title is added only when it differs from the last one added. Menus of one title must
    // therefore stand together in the table: a title that came back later would be listed twice
    // and fail the comparison.
    for (size_t m = 0; m < g_calcMenuCount; ++m)
        if (bar.empty() || bar.back() != g_calcMenus[m].path[0])
            bar.push_back(g_calcMenus[m].path[0]);
    EXPECT_EQ(bar, (std::vector<std::string>{"&MENU", "&PROGRAM", "VA&RS", "&KEY", "&SET UP", "&CATALOG"}));
}

// Checks the derived texts in two ways: chosen tokens against exact results, then each item of the
// table against the rules that a menu text must keep.
TEST(CalcCommandMenus, TextsWithoutTheirOwnAreTheEscapeNamesTrimmed)
{
    const struct {
        int token;
        const char* text;
    } cases[] = {
        {0x145, "Swap"}, // "\Swap " on the SYMBOLA RK line, "\Swap(" on the other
        {0x081, "sin"}, // "\sin "
        {0x1B3, "Not"}, // "\ Not "
        {0x0EE, "Graph Y="}, // inner spaces stay
        {0x089, "+"}, // no backslash
        {0x199, "Iteration"}, // only the SYMBOLA RK line names it
        {0x232, "NPPlot"},
        {0x26C, "Y>=Type"}, // the SYMBOLA RK name holds a font code
        {0x26D, "Y<=Type"},
        {0x265, "paramType"},
        {0x318, "cnStart"}, // SYMBOLA RK only
        {0x2B0, "SortA("},
    };
    // Only the token is given, so the text has to be made from the token's name and cannot come
    // from the table.
    for (const auto& c : cases)
        EXPECT_EQ(CalcMenuItemText(CalcMenuItem{static_cast<uint16_t>(c.token)}), c.text) << Hex(c.token);

    // This pass also takes in the items with a text of their own; only the character check at its
    // end is limited to the derived ones.
    for (size_t m = 0; m < g_calcMenuCount; ++m)
        for (size_t i = 0; i < g_calcMenus[m].count; ++i) {
            const CalcMenuItem& item = g_calcMenus[m].items[i];
            const std::string text = CalcMenuItemText(item);
            // Asserted, not just expected, because front() and back() below are undefined on an
            // empty string.
            ASSERT_FALSE(text.empty()) << Hex(item.token);
            EXPECT_NE(text.front(), ' ') << Hex(item.token);
            EXPECT_NE(text.back(), ' ') << Hex(item.token);
            EXPECT_NE(text.front(), '\\') << Hex(item.token);
            EXPECT_NE(text.front(), '@') << Hex(item.token) << " has only a generic name";
            // Texts of an item's own may hold other characters, such as "×" or the Czech "třetí
            // odmocnina". A derived text must be printable ASCII, so a font code left over from an
            // escape name fails here.
            if (!item.text) {
                for (unsigned char c : text)
                    EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << Hex(item.token) << ": " << text;
            }
        }
}

// Collects the string keys of the whole table by token. Tokens 86, 96 and B8 each stand in two
// menus, "&KEY" with the Czech words and the catalog's "CAL" with ASCII names. The map folds such
// repeats together, the later key replacing the earlier, so the test does not tell which of the
// two items carries the key.
TEST(CalcCommandMenus, WordsHaveAStringKeyBesideTheirCzechText)
{
    std::map<int, std::string> keys;
    for (size_t m = 0; m < g_calcMenuCount; ++m)
        for (size_t i = 0; i < g_calcMenus[m].count; ++i)
            if (g_calcMenus[m].items[i].textKey)
                keys[g_calcMenus[m].items[i].token] = g_calcMenus[m].items[i].textKey;
    // The comparison is exact, so a key on any further token fails as well as a missing or changed
    // one. A new word with a key needs its entry here.
    const std::map<int, std::string> expected = {
        {0x86, "calcmenu.root"}, {0x96, "calcmenu.cuberoot"}, {0xB8, "calcmenu.xroot"}};
    EXPECT_EQ(keys, expected);
}

// Compares IsTokenEnabled with the two lists for both families over the whole token range, so a
// token wrongly enabled is found as well as one wrongly disabled.
TEST(CalcCommandMenus, EachLineLacksItsListedTokensAndOnlyThose)
{
    const std::vector<int> notOnRk = Tokens(kNotOnRk);
    const std::vector<int> notOnSymbola = Tokens(kNotOnSymbola);
    // The sizes are taken before the lists become sets, which would hide a repeated entry. They
    // are asserted so that a damaged list stops the test here instead of failing token by token in
    // the loop.
    ASSERT_EQ(notOnRk.size(), 25u);
    ASSERT_EQ(notOnSymbola.size(), 88u);
    const std::set<int> offRk(notOnRk.begin(), notOnRk.end());
    const std::set<int> offSymbola(notOnSymbola.begin(), notOnSymbola.end());
    // Only tokens below kTokenCommandCount are visited, so a listed token at or above it would
    // count in the sizes but never be compared.
    for (int token = 0; token < kTokenCommandCount; ++token) {
        // count gives 1 for a listed token and 0 for another, so the negation is the expected
        // state. For 0x305 it is false for family B, which lists it, and true for family C, which
        // does not.
        EXPECT_EQ(IsTokenEnabled(ItemFamily::B, token), !offRk.count(token)) << Hex(token);
        EXPECT_EQ(IsTokenEnabled(ItemFamily::C, token), !offSymbola.count(token)) << Hex(token);
    }
    // The two the lists are remembered by.
    EXPECT_FALSE(IsTokenEnabled(ItemFamily::C, 0x013));
    // Each of the two tokens is checked on both families, which would catch the lists or the
    // families being swapped.
    EXPECT_TRUE(IsTokenEnabled(ItemFamily::B, 0x013));
    EXPECT_FALSE(IsTokenEnabled(ItemFamily::B, 0x305));
    EXPECT_TRUE(IsTokenEnabled(ItemFamily::C, 0x305));
    // Tokens outside the range are reported as disabled, not as an error. The two values are the
    // nearest ones outside: -1 lies just below the first token, and kTokenCommandCount just above
    // the last one the loop visits.
    EXPECT_FALSE(IsTokenEnabled(ItemFamily::B, -1));
    EXPECT_FALSE(IsTokenEnabled(ItemFamily::C, kTokenCommandCount));
}
