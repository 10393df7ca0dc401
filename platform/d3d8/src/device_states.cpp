/*
 * Turns the device's stored render and texture stage states into the rasteriser's DrawState.
 * DefaultStates fills the tables a new device starts with. DeriveDrawState checks those tables and
 * maps each supported value to its rasteriser enum through the small lookup helpers. Each helper
 * returns false for a value with no rasteriser counterpart, and the draw then fails with
 * D3DERR_INVALIDCALL. Beyond stage 1's colour operation, only stage 0 is read.
 */
#include "device_states.h"

#include "texture.h"

namespace platform::d3d8 {

namespace {

constexpr DWORD kFillSolid = 3;  // D3DFILL_SOLID

// Only these six blend factors are supported; any other value, such as a destination colour or
// alpha factor, makes the draw fail. On false, *factor is left as it was.
bool BlendFactorOf(DWORD value, BlendFactor* factor) {
  switch (value) {
    case D3DBLEND_ZERO: *factor = BlendFactor::Zero; return true;
    case D3DBLEND_ONE: *factor = BlendFactor::One; return true;
    case D3DBLEND_SRCCOLOR: *factor = BlendFactor::SourceColour; return true;
    case D3DBLEND_INVSRCCOLOR: *factor = BlendFactor::InverseSourceColour; return true;
    case D3DBLEND_SRCALPHA: *factor = BlendFactor::SourceAlpha; return true;
    case D3DBLEND_INVSRCALPHA: *factor = BlendFactor::InverseSourceAlpha; return true;
    default: return false;
  }
}

// Only four texture operations have rasteriser counterparts; any other operation fails the draw.
bool StageOperationOf(DWORD value, StageOperation* op) {
  switch (value) {
    case D3DTOP_DISABLE: *op = StageOperation::Disable; return true;
    case D3DTOP_SELECTARG1: *op = StageOperation::SelectArg1; return true;
    case D3DTOP_SELECTARG2: *op = StageOperation::SelectArg2; return true;
    case D3DTOP_MODULATE: *op = StageOperation::Modulate; return true;
    default: return false;
  }
}

// At stage 0 the current colour is the diffuse colour.
bool StageArgumentOf(DWORD value, StageArgument* arg) {
  switch (value) {
    // The switch matches exact values, so an argument with a modifier such as D3DTA_COMPLEMENT
    // OR'ed in matches no case and is rejected.
    case D3DTA_DIFFUSE:
    case D3DTA_CURRENT: *arg = StageArgument::Diffuse; return true;
    case D3DTA_TEXTURE: *arg = StageArgument::Texture; return true;
    default: return false;
  }
}

// D3DTEXF_NONE and every filter other than point and linear are rejected.
bool FilterOf(DWORD value, Filter* filter) {
  switch (value) {
    case D3DTEXF_POINT: *filter = Filter::Point; return true;
    case D3DTEXF_LINEAR: *filter = Filter::Linear; return true;
    default: return false;
  }
}

// Wrap maps to clamp = false; mirror, border and any other address mode are rejected.
bool AddressClampOf(DWORD value, bool* clamp) {
  switch (value) {
    case D3DTADDRESS_WRAP: *clamp = false; return true;
    case D3DTADDRESS_CLAMP: *clamp = true; return true;
    default: return false;
  }
}

}  // namespace

DeviceStates DefaultStates(bool depthBuffer) {
  // The tables start zeroed, so any state not set below reads as 0.
  DeviceStates s{};
  // The depth test is on by default only when the device has a depth buffer.
  s.render[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
  s.render[D3DRS_FILLMODE] = kFillSolid;
  s.render[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  s.render[D3DRS_ZWRITEENABLE] = TRUE;
  s.render[D3DRS_ALPHATESTENABLE] = FALSE;
  s.render[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  s.render[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  s.render[D3DRS_CULLMODE] = D3DCULL_CCW;
  s.render[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  s.render[D3DRS_DITHERENABLE] = FALSE;
  s.render[D3DRS_ALPHABLENDENABLE] = FALSE;
  s.render[D3DRS_LIGHTING] = TRUE;
  // Every stage gets the same arguments, address modes and filters; only the two operations depend
  // on the stage.
  for (DWORD stage = 0; stage < kStageCount; ++stage) {
    DWORD* t = s.stage[stage];
    // Stage 0 modulates texture by diffuse and takes the texture's alpha.
    t[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    t[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    t[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    t[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    t[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
  }
  return s;
}

// Checks run in a fixed order and return at the first unsupported value. *out is written only on
// D3D_OK, so a failed derive leaves the caller's previous DrawState untouched.
HRESULT DeriveDrawState(const DeviceStates& states, const Texture* texture, bool depthBuffer, DrawState* out) {
  const DWORD* r = states.render;
  const DWORD* t = states.stage[0];
  DrawState d;
  if (r[D3DRS_FILLMODE] != kFillSolid || r[D3DRS_ALPHATESTENABLE] != FALSE) return D3DERR_INVALIDCALL;
  // Stage 1 must be disabled, because only stage 0 is turned into draw state.
  if (states.stage[1][D3DTSS_COLOROP] != D3DTOP_DISABLE) return D3DERR_INVALIDCALL;

  d.blend = r[D3DRS_ALPHABLENDENABLE] != FALSE;
  // The blend factors are validated even when blending is off, so an unsupported factor fails the
  // draw either way.
  if (!BlendFactorOf(r[D3DRS_SRCBLEND], &d.sourceBlend) || !BlendFactorOf(r[D3DRS_DESTBLEND], &d.destinationBlend)) {
    return D3DERR_INVALIDCALL;
  }
  // Without a depth buffer, depth testing and writing are off whatever ZENABLE says; ZWRITEENABLE
  // counts only while testing.
  d.depthTest = depthBuffer && r[D3DRS_ZENABLE] != D3DZB_FALSE;
  d.depthWrite = d.depthTest && r[D3DRS_ZWRITEENABLE] != FALSE;
  const DWORD zfunc = r[D3DRS_ZFUNC];
  if (zfunc < D3DCMP_NEVER || zfunc > D3DCMP_ALWAYS) return D3DERR_INVALIDCALL;
  // The D3DCMP values run consecutively from NEVER (1) to ALWAYS (8), so subtracting NEVER gives a
  // zero-based index; for example, LESSEQUAL (4) becomes 3. This relies on DepthFunction listing
  // its enumerators in the same order.
  d.depthFunction = static_cast<DepthFunction>(zfunc - D3DCMP_NEVER);
  switch (r[D3DRS_CULLMODE]) {
    case D3DCULL_NONE: d.cull = CullMode::None; break;
    case D3DCULL_CW: d.cull = CullMode::Clockwise; break;
    case D3DCULL_CCW: d.cull = CullMode::CounterClockwise; break;
    default: return D3DERR_INVALIDCALL;
  }
  // Only flat and Gouraud shading pass; Phong or any other value is refused.
  if (r[D3DRS_SHADEMODE] != D3DSHADE_FLAT && r[D3DRS_SHADEMODE] != D3DSHADE_GOURAUD) return D3DERR_INVALIDCALL;
  d.flatShading = r[D3DRS_SHADEMODE] == D3DSHADE_FLAT;

  if (!StageOperationOf(t[D3DTSS_COLOROP], &d.colourOperation) ||
      !StageOperationOf(t[D3DTSS_ALPHAOP], &d.alphaOperation) ||
      !StageArgumentOf(t[D3DTSS_COLORARG1], &d.colourArg1) || !StageArgumentOf(t[D3DTSS_COLORARG2], &d.colourArg2) ||
      !StageArgumentOf(t[D3DTSS_ALPHAARG1], &d.alphaArg1) || !StageArgumentOf(t[D3DTSS_ALPHAARG2], &d.alphaArg2)) {
    return D3DERR_INVALIDCALL;
  }
  // With no texture bound, or with the colour operation disabled, the draw is untextured and the
  // format, filter and address checks are skipped. The alpha operation and arguments were still
  // validated above.
  d.textured = texture && d.colourOperation != StageOperation::Disable;
  if (d.textured) {
    // Sampleability is checked before the filters, so an unsampleable texture reports
    // D3DERR_WRONGTEXTUREFORMAT even when its filters are also unsupported.
    if (!texture->Sampleable()) return D3DERR_WRONGTEXTUREFORMAT;
    if (!FilterOf(t[D3DTSS_MAGFILTER], &d.magnification) || !FilterOf(t[D3DTSS_MINFILTER], &d.minification) ||
        !AddressClampOf(t[D3DTSS_ADDRESSU], &d.clampU) || !AddressClampOf(t[D3DTSS_ADDRESSV], &d.clampV)) {
      return D3DERR_INVALIDCALL;
    }
    d.texture = texture->View();
  }
  *out = d;
  return D3D_OK;
}

}  // namespace platform::d3d8
