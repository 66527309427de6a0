// SPDX-License-Identifier: LGPL-3.0-or-later
// A few words for each waterway of the catalogue, in its order, for a player
// who cannot see the map: what kind of water it is, where it lies and what
// it flows into or lies between, without a word of its own name, nor one
// that puts another answer of its kind in mind ("central Manitoba" for a
// lake). Written from the real geography; plain ASCII, so any page shows
// them as they are.
#pragma once

#include <array>
#include <string_view>

#include "map/waterway_catalogue.h"

inline constexpr std::array<std::string_view, kWaterwayCount> waterwayDescriptions = {
    // albany river
    "a river in northern Ontario that flows east into James Bay",
    // arctic ocean
    "the ocean along Canada's northern coast, around the islands of the far north",
    // assiniboine river
    "a prairie river that flows southeast across the Manitoba border, then east past Brandon "
    "and Portage la Prairie to join the Red River at Winnipeg",
    // athabaska river
    "a river that rises in the Rockies of Jasper National Park and flows northeast across Alberta, "
    "past Fort McMurray, into a large lake in the province's northeast corner",
    // atlantic ocean
    "the ocean off Canada's east coast, beside Nova Scotia, Newfoundland and Labrador",
    // bow river
    "a river in southern Alberta that flows from the Rockies through Banff and Calgary "
    "and joins the Oldman River",
    // cabot strait
    "the strait between Cape Breton Island and Newfoundland that joins the Gulf of St. Lawrence "
    "to the Atlantic Ocean",
    // churchill river
    "a long river that flows east from the far northwest of the prairies through a chain of lakes "
    "and across northern Manitoba into Hudson Bay",
    // columbia river
    "a river of the western mountains that rises in the Rocky Mountain Trench, loops north around "
    "the Selkirks, then flows south through the Arrow Lakes into Washington State and on to the Pacific",
    // davis strait
    "the strait between Baffin Island and Greenland that joins Baffin Bay to the Labrador Sea",
    // fraser river
    "a long river that rises in the Rockies near Mount Robson, runs north and then south through "
    "the interior plateau, and flows west past Vancouver into the Strait of Georgia",
    // great bear lake
    "the largest lake wholly in Canada, on the Arctic Circle in the Northwest Territories, "
    "draining west to the Mackenzie River",
    // great slave lake
    "a deep lake in the southern Northwest Territories, with Yellowknife on its north shore, "
    "where the Mackenzie River begins",
    // gulf of st. lawrence
    "the gulf between Quebec, New Brunswick, Prince Edward Island, Nova Scotia and Newfoundland, "
    "where the river from the Great Lakes meets the Atlantic",
    // hudson bay
    "the great inland sea of northern Canada, bordered by Nunavut, Manitoba, Ontario and Quebec",
    // hudson strait
    "the strait between southern Baffin Island and northern Quebec that leads west from "
    "the Labrador Sea, past the mouth of Ungava Bay",
    // james bay
    "the shallow southern arm of Hudson Bay, between Ontario and Quebec",
    // laird river
    "a river that rises in the Yukon, flows southeast around the northern end of the Rockies, "
    "then north into the Northwest Territories to join the Mackenzie River at Fort Simpson",
    // lake athabaska
    "a large lake across the border of northern Alberta and Saskatchewan that drains north "
    "into the Slave River",
    // lake erie
    "the shallowest of the Great Lakes, on the border between Canada and the United States, "
    "draining by the Niagara River into Lake Ontario",
    // lake huron
    "the Great Lake between Michigan and Canada, with Georgian Bay on its eastern side "
    "and Manitoulin Island to the north",
    // lake manitoba
    "a long, shallow prairie lake north of Portage la Prairie, with Delta Marsh at its south end, "
    "fed by the Waterhen River and drained by the Fairford River",
    // lake nipigon
    "the largest lake wholly within its province, northeast of Thunder Bay, draining south "
    "into Lake Superior",
    // lake of the woods
    "a lake of thousands of islands on the Minnesota border, with Kenora on its north shore, "
    "from where it drains north",
    // lake ontario
    "the smallest and easternmost of the Great Lakes, with Toronto on its shore, fed by the Niagara River "
    "and drained by the St. Lawrence",
    // lake simcoe
    "a lake between Toronto and Georgian Bay, draining north by way of Lake Couchiching "
    "into Lake Huron",
    // lake superior
    "the largest and deepest of the Great Lakes, on the border between Canada and the United States, "
    "with Thunder Bay on its northwest shore",
    // lake winnipeg
    "a very large lake of the central prairies, fed by the Red and Saskatchewan rivers and draining "
    "north by the Nelson River to Hudson Bay",
    // lake winnipegosis
    "a large, shallow lake north of Dauphin, draining east by the Waterhen River",
    // mackenzie river
    "Canada's longest river, flowing northwest from Great Slave Lake through the Northwest Territories "
    "to the Beaufort Sea of the Arctic Ocean",
    // nelson river
    "a river in northern Manitoba that flows from Lake Winnipeg northeast into Hudson Bay",
    // niagara river
    "the short river on the border of Ontario and New York that carries Lake Erie's water north "
    "into Lake Ontario",
    // north saskatchewan river
    "a prairie river that rises among the icefields of the Alberta Rockies and flows east "
    "past Edmonton, meeting its twin east of Prince Albert",
    // northumberland strait
    "the strait between Prince Edward Island and the mainland of New Brunswick and Nova Scotia, "
    "in the southern Gulf of St. Lawrence",
    // ottawa river
    "a river that forms much of the border between Ontario and Quebec, flowing southeast from "
    "Lake Timiskaming to join the St. Lawrence River at Montreal",
    // pacific ocean
    "the ocean off Canada's west coast, beside British Columbia",
    // peace river
    "a river that rises in the northern Rockies and flows east into Alberta, then north "
    "past Fort Vermilion to join the Slave River",
    // queen charlotte strait
    "the strait between the northern end of Vancouver Island and the mainland of British Columbia, "
    "opening onto the Pacific",
    // red river
    "a river that flows north from the United States across the Manitoba border, through Winnipeg, "
    "into Lake Winnipeg",
    // reindeer lake
    "a large lake in the far northeast of Saskatchewan, on its eastern border, draining south "
    "into the Churchill River",
    // saguenay river
    "a deep river in Quebec that flows east from a large lake, through a fjord, "
    "into the St. Lawrence River at Tadoussac",
    // saskatchewan river
    "a prairie river formed where two great branches meet east of Prince Albert, flowing east "
    "into Manitoba and into Lake Winnipeg",
    // severn river
    "a river in far northwestern Ontario that flows northeast across the lowlands into Hudson Bay",
    // slave river
    "a short river that carries the waters of the Peace River and Lake Athabasca north from Alberta, "
    "past Fort Smith, into the Northwest Territories",
    // south saskatchewan river
    "a prairie river formed where the Oldman River and the Bow River meet in Alberta, flowing east "
    "past Medicine Hat and Saskatoon to meet its twin",
    // st. john river
    "a river that rises in Maine and flows through New Brunswick, past Fredericton, into the Bay of Fundy",
    // st. lawrence river
    "the great river that carries the water of the Great Lakes from Lake Ontario northeast "
    "past Montreal and Quebec City to the Atlantic",
    // strait of belle isle
    "the narrow strait between Labrador and the northern tip of Newfoundland",
    // strait of georgia
    "the broad, sheltered strait between Vancouver Island and the mainland at Vancouver, into which "
    "the Fraser River flows",
    // strait of juan de fuca
    "the passage out to the open Pacific between southern Vancouver Island, with Victoria on its shore, "
    "and Washington State",
    // ungava bay
    "a bay in far northern Quebec that opens north onto Hudson Strait",
};
