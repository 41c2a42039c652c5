#pragma once

#include <cstdint>
#include <string>

class CPageCanvas;
class CWordList;

// What the page drawing takes from the remembered settings.
struct PageStyle
{
    uint32_t toPrint = 0;      // a PrintContent value; any other value draws no card text
    std::u16string fontName;   // face of the Hanja text; empty means "궁서"
};

// Draws page p (from 0) of `list` at s pixels per millimetre onto a created, cleared canvas:
// the fifty outlined card boxes, the card texts the style asks for and the header
// "새김틀 - title, 페이지: p+1/total". The one drawing routine behind the preview, the printer,
// PNG and PDF output.
void RenderPage(const CWordList& list, const PageStyle& style, double s, CPageCanvas& canvas,
                int32_t p);
