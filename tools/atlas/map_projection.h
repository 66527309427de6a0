// SPDX-License-Identifier: LGPL-3.0-or-later
// The map picture's projection, as the map builder's raster stage makes it
// (tools/mapbuilder/raster.py: LCC and AFFINE; the atlas's test compares
// them): a Lambert conformal conic on the WGS84 ellipsoid, then an affine fit
// from its coordinates, in units of 10 km, to screen pixels. The builder's
// thin-plate-spline warp on top moves pixels by a few at most, so the
// conic's scale is the picture's scale to within a few per cent.
#pragma once

#include <cmath>
#include <numbers>

struct MapProjection {
    double latitudeOfOrigin, centralMeridian;     // degrees
    double standardParallel1, standardParallel2;  // degrees
    double semiMajorAxis, flattening;             // metres, WGS84
    double affine[2][3];                          // pixel = affine * (easting, -northing) / 10 km
};

inline constexpr MapProjection kMapProjection{
    .latitudeOfOrigin = 60,
    .centralMeridian = -95,
    .standardParallel1 = 46.03,
    .standardParallel2 = 52.10,
    .semiMajorAxis = 6378137.0,
    .flattening = 1 / 298.257223563,
    .affine = {{0.7716, 0.0545, 372.79}, {-0.0545, 0.7716, 214.88}},
};

namespace map_projection_detail {

inline double radians(double degrees) { return degrees * std::numbers::pi / 180; }
inline double eccentricity(const MapProjection& p) { return std::sqrt(p.flattening * (2 - p.flattening)); }
inline double m(const MapProjection& p, double phi) {
    const double e = eccentricity(p);
    return std::cos(phi) / std::sqrt(1 - e * e * std::sin(phi) * std::sin(phi));
}
inline double t(const MapProjection& p, double phi) {
    const double e = eccentricity(p);
    return std::tan(std::numbers::pi / 4 - phi / 2) / std::pow((1 - e * std::sin(phi)) / (1 + e * std::sin(phi)), e / 2);
}
inline double coneConstant(const MapProjection& p) {
    const double p1 = radians(p.standardParallel1), p2 = radians(p.standardParallel2);
    return (std::log(m(p, p1)) - std::log(m(p, p2))) / (std::log(t(p, p1)) - std::log(t(p, p2)));
}

}  // namespace map_projection_detail

// The conic's scale factor at a latitude: 1 on the standard parallels.
inline double scaleFactorAt(const MapProjection& p, double latitude) {
    using namespace map_projection_detail;
    const double p1 = radians(p.standardParallel1), phi = radians(latitude), n = coneConstant(p);
    return m(p, p1) * std::pow(t(p, phi), n) / (m(p, phi) * std::pow(t(p, p1), n));
}

// The latitude, in degrees, of a screen pixel: the affine fit undone, then
// the conic (its latitude by the usual fixed-point iteration).
inline double latitudeOfPixel(const MapProjection& p, double x, double y) {
    using namespace map_projection_detail;
    const auto& a = p.affine;
    const double det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    const double u = x - a[0][2], v = y - a[1][2];
    const double easting = (a[1][1] * u - a[0][1] * v) / det * 1e4, northing = -(-a[1][0] * u + a[0][0] * v) / det * 1e4;
    const double n = coneConstant(p), p1 = radians(p.standardParallel1);
    const double f = m(p, p1) / (n * std::pow(t(p, p1), n)), rho0 = p.semiMajorAxis * f * std::pow(t(p, radians(p.latitudeOfOrigin)), n);
    const double rho = std::copysign(std::hypot(easting, rho0 - northing), n);
    const double tt = std::pow(rho / (p.semiMajorAxis * f), 1 / n), e = eccentricity(p);
    double phi = std::numbers::pi / 2 - 2 * std::atan(tt);
    for (int k = 0; k < 20; ++k)
        phi = std::numbers::pi / 2 - 2 * std::atan(tt * std::pow((1 - e * std::sin(phi)) / (1 + e * std::sin(phi)), e / 2));
    return phi * 180 / std::numbers::pi;
}

// Kilometres of ground per screen pixel where the conic's scale factor is k.
inline double kilometresPerPixel(const MapProjection& p, double k) {
    return 10 / std::hypot(p.affine[0][0], p.affine[1][0]) / k;
}
