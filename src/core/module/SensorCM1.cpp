/*
 * Converts configured sensors and their nested records between JSON and structs.
 * SensorCM1::fromMap drives the reading: it takes the scalar keys itself, then passes "cd",
 * "values", "lut" and "nivo" on to the records' own readers, and toMap mirrors this on the way
 * out. Type and subtype are held as table entries, but only their codes are written. Absent nested
 * records stay absent, which keeps them distinct from records that are present with nothing in
 * them.
 */
#include "core/module/SensorCM1.h"

#include "core/json/JsonRead.h"
#include "core/json/JsonWrite.h"
#include "core/json/ToList.h"
#include "core/util/TextForm.h"

namespace halvo {

namespace {
// A lookup table's points: a list that is not one is ignored, null points are dropped.
std::optional<QList<double>> lutPoints(const Json& map, std::string_view key) {
    // The type test comes before numberItems, so a value such as "x": "abc" counts as no list at
    // all. A list holding only nulls is still a list: "x": [null] gives an empty one, not an
    // absent one.
    const Json* v = json::find(map, key);
    if (!v || !v->is_array()) return std::nullopt;
    return json::numberItems<double>(*v, "lut", json::NullItems::Skip);
}
}  // namespace

// ---- SensorValue ----

SensorValue SensorValue::fromMap(const Json& map) {
    json::requireObject(map, "sensor value");
    SensorValue s;
    s.name = json::optText(map, "n");
    s.v = json::optReal(map, "v");
    s.t = json::optCode<SensorType_t>(map, "t");
    s.m = json::optIntOrTrunc(map, "m");
    s.lo = json::optReal(map, "lo");
    s.hi = json::optReal(map, "hi");
    s.d = json::optReal(map, "d");
    s.p = json::optReal(map, "p");
    s.j = json::optReal(map, "j");
    return s;
}

Json SensorValue::toMap() const {
    Json out = Json::object();
    json::putNonEmpty(out, "n", name);
    // Value and type keep their keys even when absent and are then written as null, unlike the
    // optional limits below.
    out["v"] = v ? Json(*v) : Json(nullptr);
    out["t"] = t ? Json(t->code) : Json(nullptr);
    json::putOpt(out, "m", m);
    json::putOptReal(out, "lo", lo);
    json::putOptReal(out, "hi", hi);
    json::putOptReal(out, "d", d);
    json::putOptReal(out, "p", p);
    json::putOptReal(out, "j", j);
    return out;
}

// ---- SensorConstrainData, LutData, NivoData ----

SensorConstrainData SensorConstrainData::fromMap(const Json& map) {
    json::requireObject(map, "cd");
    SensorConstrainData c;
    c.imx = json::optInt(map, "imx");
    c.imn = json::optInt(map, "imn");
    c.omx = json::optInt(map, "omx");
    c.omn = json::optInt(map, "omn");
    return c;
}

Json SensorConstrainData::toMap() const {
    Json m = Json::object();
    json::putOrNull(m, "imx", imx);
    json::putOrNull(m, "imn", imn);
    json::putOrNull(m, "omx", omx);
    json::putOrNull(m, "omn", omn);
    return m;
}

// There is no check for an object here or in NivoData::fromMap, unlike the other readers;
// SensorCM1::fromMap reaches both through optRecordIfMap. Each axis is read on its own, so one can
// be present without the other.
LutData LutData::fromMap(const Json& map) {
    LutData l;
    l.x = lutPoints(map, "x");
    l.y = lutPoints(map, "y");
    return l;
}

Json LutData::toMap() const {
    Json m = Json::object();
    // The test is for presence, not for content, so an empty list is written as [] and an absent
    // one leaves no key.
    if (x) m["x"] = json::arrayOf(*x);
    if (y) m["y"] = json::arrayOf(*y);
    return m;
}

NivoData NivoData::fromMap(const Json& map) {
    NivoData n;
    n.t = json::optInt(map, "t");
    n.max = json::optReal(map, "max");
    n.min = json::optReal(map, "min");
    n.vol = json::optReal(map, "vol");
    n.ts = json::optReal(map, "ts");
    n.te = json::optReal(map, "te");
    return n;
}

Json NivoData::toMap() const {
    Json m = Json::object();
    json::putOpt(m, "t", t);
    json::putOptReal(m, "max", max);
    json::putOptReal(m, "min", min);
    json::putOptReal(m, "vol", vol);
    json::putOptReal(m, "ts", ts);
    json::putOptReal(m, "te", te);
    return m;
}

// ---- SensorCM1 ----

SensorCM1 SensorCM1::fromMap(const Json& map) {
    json::requireObject(map, "sensor");
    SensorCM1 s;
    s.id = json::optInt(map, "i");
    s.name = json::optText(map, "n");
    s.t = json::optCode<SensorType_t>(map, "t");
    s.st = json::optCode<SensorSubtype_t>(map, "st");
    // An absent p stays absent and is not replaced by a default. isVirtual compares it with 50,
    // which is false for an absent value.
    s.p = json::optIntOrTrunc(map, "p");
    s.s = json::optIntOrTrunc(map, "s");
    s.cl = json::optIntOrTrunc(map, "cl");
    s.cr = json::optIntOrTrunc(map, "cr");
    s.pe = json::optIntOrTrunc(map, "pe");
    // optMap gives a pointer, null when there is no record to read. An empty object still produces
    // a record, with its four limits absent, so toMap writes "cd" again.
    if (const Json* cd = json::optMap(map, "cd")) s.cd = SensorConstrainData::fromMap(*cd);
    s.values = tolistAt<SensorValue>(map, "values");
    s.lut = json::optRecordIfMap<LutData>(map, "lut");
    s.nivo = json::optRecordIfMap<NivoData>(map, "nivo");
    return s;
}

Json SensorCM1::toMap() const {
    Json m = Json::object();
    json::putOrNull(m, "i", id);
    json::putOpt(m, "n", name);
    if (t) m["t"] = t->code;
    if (st) m["st"] = st->code;
    json::putOpt(m, "p", p);
    json::putOpt(m, "s", s);
    json::putOpt(m, "cl", cl);
    json::putOpt(m, "cr", cr);
    json::putOpt(m, "pe", pe);
    if (cd) m["cd"] = cd->toMap();
    json::putOptList(m, "values", values);
    if (lut) m["lut"] = lut->toMap();
    if (nivo) m["nivo"] = nivo->toMap();
    return m;
}

QString SensorCM1::toString() const {
    // A short form for logs and messages: the type prints as code and name, for example {v:2,
    // n:Temperature}, the subtype as its bare code and "cd" as JSON. The values, table and
    // reservoir data are left out, so different sensors can print alike.
    return QStringLiteral("SensorCM1{i: %1, n: %2, t: %3, st: %4, p: %5, cd: %6}")
        .arg(text::of(id), text::of(name), t ? t->toString() : QStringLiteral("null"),
             st ? QString::number(st->code) : QStringLiteral("null"), text::of(p),
             cd ? dumpJsonQ(cd->toMap()) : QStringLiteral("null"));
}

}  // namespace halvo
