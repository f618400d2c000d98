/*
 * Default behaviour of plot objects: a rectangle stored as position and size but also offered as
 * edges, a colour read from the stream, and copying between glyphs.
 */
#include "core/model/glyph.h"

namespace {

// Integer arithmetic of pixel edges wraps as the original's did; it is never left undefined.
int32_t Wrapped(int64_t value) { return static_cast<int32_t>(value); }

} // namespace

TObject *TGlyph::HitTest(TPoint, THitPosition &HitPosition)
{
    HitPosition = hpNoHit;
    return nullptr;
}

TRect TGlyph::GetBoundsRect() const
{
    // Widened to 64 bits before adding, because a 32-bit signed overflow would be undefined.
    return Rect(GetLeft(), GetTop(), Wrapped(int64_t{GetLeft()} + GetWidth()),
                Wrapped(int64_t{GetTop()} + GetHeight()));
}

void TGlyph::SetBoundsRect(const TRect &Value)
{
    // Goes through the virtual setters, so overrides in descendants take effect. Edges Left 30 and
    // Right 10 store a width of -20, from which GetBoundsRect gives the same edges back.
    SetLeft(Value.Left);
    SetTop(Value.Top);
    SetWidth(Wrapped(int64_t{Value.Right} - Value.Left));
    SetHeight(Wrapped(int64_t{Value.Bottom} - Value.Top));
}

void TGlyph::ReadItemFromStream(int32_t id, TVeltReader &VeltReader)
{
    switch (id) {
    case 16:
    case 86:
    case 109:
        SetColor(static_cast<TColor>(VeltReader.ReadInteger()));
        break;
    default:
        TPersistIt::ReadItemFromStream(id, VeltReader);
    }
}

void TGlyph::AssignTo(TPersistent &Dest) const
{
    auto *glyph = dynamic_cast<TGlyph *>(&Dest);
    if (!glyph) {
        TPersistIt::AssignTo(Dest);
        return;
    }
    glyph->SetColor(FColor);
    glyph->SetLeft(GetLeft());
    glyph->SetTop(GetTop());
    glyph->SetWidth(GetWidth());
    glyph->SetHeight(GetHeight());
    glyph->SetBoundsRect(GetBoundsRect());
}
