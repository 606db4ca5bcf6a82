#include "core/module/SensorCM1.h"

#include "core/json/JsonWrite.h"
#include "core/util/AppError.h"
#include "core/util/TextForm.h"

namespace halvo {

namespace {
std::optional<SensorType_t> typeOf(const Json& map, std::string_view key) {
    const auto code = json::optInt(map, key);
    return code ? SensorType_t::fromInt(*code) : std::nullopt;
}

void putType(Json& m, const char* key, const std::optional<SensorType_t>& t) {
    m[key] = t ? Json(t->code) : Json(nullptr);
}

std::optional<QList<double>> realList(const Json& map, std::string_view key) {
    const Json* v = json::find(map, key);
    if (!v || !v->is_array()) return std::nullopt;
    QList<double> out;
    for (const Json& x : *v) {
        if (x.is_null()) continue;
        if (!x.is_number()) throw AppError(QStringLiteral("lut: expected numbers"), AppError::Kind::Format);
        out << x.get<double>();
    }
    return out;
}

Json realListJson(const QList<double>& list) {
    Json a = Json::array();
    for (double d : list) a.push_back(d);
    return a;
}
}  // namespace

// ---- SensorValue ----

SensorValue SensorValue::fromMap(const Json& map) {
    json::requireObject(map, "sensor value");
    SensorValue s;
    s.name = json::optText(map, "n");
    s.v = json::optReal(map, "v");
    s.t = typeOf(map, "t");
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
    if (name && !name->isEmpty()) out["n"] = toStd(*name);
    out["v"] = v ? Json(*v) : Json(nullptr);
    putType(out, "t", t);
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

LutData LutData::fromMap(const Json& map) {
    LutData l;
    l.x = realList(map, "x");
    l.y = realList(map, "y");
    return l;
}

Json LutData::toMap() const {
    Json m = Json::object();
    if (x) m["x"] = realListJson(*x);
    if (y) m["y"] = realListJson(*y);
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
    s.t = typeOf(map, "t");
    if (const auto st = json::optInt(map, "st")) s.st = SensorSubtype_t::fromInt(*st);
    s.p = json::optIntOrTrunc(map, "p");
    s.s = json::optIntOrTrunc(map, "s");
    s.cl = json::optIntOrTrunc(map, "cl");
    s.cr = json::optIntOrTrunc(map, "cr");
    s.pe = json::optIntOrTrunc(map, "pe");
    if (const Json* cd = json::optMap(map, "cd")) s.cd = SensorConstrainData::fromMap(*cd);
    if (const Json* list = json::optList(map, "values")) {
        QList<SensorValue> values;
        for (const Json& v : *list) values << SensorValue::fromMap(v);
        s.values = values;
    }
    if (const Json* lut = json::find(map, "lut"); lut && lut->is_object()) s.lut = LutData::fromMap(*lut);
    if (const Json* nivo = json::find(map, "nivo"); nivo && nivo->is_object()) s.nivo = NivoData::fromMap(*nivo);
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
    if (values) {
        Json list = Json::array();
        for (const SensorValue& v : *values) list.push_back(v.toMap());
        m["values"] = std::move(list);
    }
    if (lut) m["lut"] = lut->toMap();
    if (nivo) m["nivo"] = nivo->toMap();
    return m;
}

QString SensorCM1::toString() const {
    return QStringLiteral("SensorCM1{i: %1, n: %2, t: %3, st: %4, p: %5, cd: %6}")
        .arg(text::of(id), text::of(name), t ? t->toString() : QStringLiteral("null"),
             st ? QString::number(st->code) : QStringLiteral("null"), text::of(p),
             cd ? dumpJsonQ(cd->toMap()) : QStringLiteral("null"));
}

}  // namespace halvo
