// Our own stand-in for the GDI text output the intro uses: memory device
// contexts, top-down 32-bit DIB sections, fonts, text extents and
// single-line text output, rasterised with FreeType.
//
// Call order: CreateCompatibleDC, CreateDIBSection, SelectObject of the
// bitmap and of a font from CreateFontA, then GetTextExtentPoint32A and
// ExtTextOutA as often as needed; DeleteDC, then DeleteObject of the bitmap
// and the font. The caller owns every object it creates until it deletes it;
// the bits of a DIB section live until the bitmap is deleted.
//
// Fonts: CreateFontA finds its face at run time as a system font is found
// (for "Tahoma" bold: Wine's Tahoma-metric bold face, else fontconfig's
// match if it is Tahoma, else the Tahoma-metric face embedded in the
// program); it fails (gives none) when no face is found. A positive height is
// the cell height (ascent plus descent). Glyphs are antialiased coverage in
// every byte of a pixel: text colour white on black background gives grey
// levels 0..255 in blue, green and red alike.
#pragma once

#include <windows.h>

struct HDC__;
struct HGDIOBJ__;
using HDC = HDC__*;
using HGDIOBJ = void*;
using HBITMAP = HGDIOBJ__*;
using HFONT = HGDIOBJ__*;

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr int MM_TEXT = 1;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr DWORD DEFAULT_CHARSET = 1;
constexpr DWORD OUT_DEFAULT_PRECIS = 0;
constexpr DWORD CLIP_DEFAULT_PRECIS = 0;
constexpr DWORD ANTIALIASED_QUALITY = 4;
constexpr DWORD VARIABLE_PITCH = 2;

constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;

constexpr UINT ETO_OPAQUE = 0x0002;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

HDC CreateCompatibleDC(HDC dc);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
int SetMapMode(HDC dc, int mode);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
UINT SetTextAlign(HDC dc, UINT align);
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size);
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* dx);
BOOL DeleteDC(HDC dc);
BOOL DeleteObject(HGDIOBJ object);
