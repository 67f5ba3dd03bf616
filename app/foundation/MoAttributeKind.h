#pragma once
// The 47 attribute kinds a part can be animated in, named in documents by
// their four-letter tags. The first validNum (41, CELL to DEFM) are the
// kinds of the part-type table; -1 is no kind.

enum class MoAttributeKind : int {
    invalid = -1,
    CELL, POSX, POSY, POSZ, ROTX, ROTY, ROTZ, SCLX, SCLY, LSCX, LSCY, ALPH, LALP, PRIO,
    IFLH, IFLV, FLPH, FLPV, HIDE, PCOL, VCOL, SHDR, VERT, PVTX, PVTY, ANCX, ANCY, SIZX,
    SIZY, UVTX, UVTY, UVRZ, UVSX, UVSY, BNDR, MASK, USER, SIGN, IPRM, EFCT, DEFM, IMGX,
    IMGY, IMGW, IMGH, ORFX, ORFY,
    num,
    validNum = DEFM + 1,
};
