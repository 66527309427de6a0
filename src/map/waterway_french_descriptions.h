// SPDX-License-Identifier: LGPL-3.0-or-later
// The French edition's words for each waterway of the catalogue, in its
// order, for a player who cannot see the map: the same facts as the English
// ones, in Canadian French usage and toponymy, without a word of the
// waterway's French or English name. In UTF-8, for the page that reads them
// out; the program's fonts never draw them.
#pragma once

#include <array>
#include <string_view>

#include "map/waterway_catalogue.h"

inline constexpr std::array<std::string_view, kWaterwayCount> frenchWaterwayDescriptions = {
    // rivière Albany
    "une rivière du nord de l’Ontario qui coule vers l’est jusqu’à la baie James",
    // océan Arctique
    "l’océan qui baigne la côte nord du Canada et entoure les îles du Grand Nord",
    // rivière Assiniboine
    "une rivière des plaines de l’Ouest qui coule vers le sud-est jusqu’au Manitoba, puis vers l’est "
    "en passant par Brandon et Portage la Prairie, pour rejoindre la rivière Rouge à Winnipeg",
    // rivière Athabasca
    "une rivière qui prend sa source dans les Rocheuses, au parc national Jasper, et coule vers le nord-est "
    "à travers l’Alberta, en passant par Fort McMurray, jusqu’à un vaste lac du nord-est de la province",
    // océan Atlantique
    "l’océan qui baigne la côte est du Canada, au large de la Nouvelle-Écosse et de Terre-Neuve-et-Labrador",
    // rivière Bow
    "une rivière du sud de l’Alberta qui descend des Rocheuses, traverse Banff et Calgary, "
    "puis rejoint la rivière Oldman",
    // détroit de Cabot
    "le détroit entre l’île du Cap-Breton et Terre-Neuve, qui relie le golfe du Saint-Laurent "
    "à l’océan Atlantique",
    // rivière Churchill
    "une longue rivière qui coule vers l’est depuis l’extrême nord-ouest des Prairies, à travers "
    "une chaîne de lacs, puis traverse le nord du Manitoba jusqu’à la baie d’Hudson",
    // fleuve Columbia
    "un fleuve des montagnes de l’Ouest qui naît dans le sillon des Rocheuses, contourne par le nord "
    "les monts Selkirk, puis descend par les lacs Arrow jusque dans l’État de Washington, "
    "avant de gagner le Pacifique",
    // détroit de Davis
    "le détroit entre l’île de Baffin et le Groenland, qui relie la baie de Baffin à la mer du Labrador",
    // fleuve Fraser
    "un long fleuve qui naît dans les Rocheuses près du mont Robson, coule vers le nord, "
    "redescend vers le sud à travers le plateau intérieur et file vers l’ouest jusqu’au détroit de Georgia, "
    "près de Vancouver",
    // Grand lac de l'Ours
    "le plus vaste lac situé entièrement au Canada, sur le cercle arctique, dans les Territoires "
    "du Nord-Ouest, qui se déverse vers l’ouest dans le fleuve Mackenzie",
    // Grand lac des Esclaves
    "un lac profond du sud des Territoires du Nord-Ouest, avec Yellowknife sur sa rive nord, "
    "où prend naissance le fleuve Mackenzie",
    // golfe du Saint-Laurent
    "le golfe bordé par le Québec, le Nouveau-Brunswick, l’Île-du-Prince-Édouard, la Nouvelle-Écosse "
    "et Terre-Neuve, où le fleuve venu des Grands Lacs rejoint l’Atlantique",
    // baie d'Hudson
    "la grande mer intérieure du nord du Canada, bordée par le Nunavut, le Manitoba, l’Ontario et le Québec",
    // détroit d'Hudson
    "le détroit entre le sud de l’île de Baffin et le nord du Québec, qui mène vers l’ouest depuis "
    "la mer du Labrador en passant devant l’entrée de la baie d’Ungava",
    // baie James
    "le prolongement sud, peu profond, de la baie d’Hudson, entre l’Ontario et le Québec",
    // rivière Liard
    "une rivière qui prend sa source au Yukon, coule vers le sud-est en contournant l’extrémité nord "
    "des Rocheuses, puis remonte dans les Territoires du Nord-Ouest pour rejoindre le fleuve Mackenzie à Fort Simpson",
    // lac Athabasca
    "un vaste lac à cheval sur la frontière entre le nord de l’Alberta et celui de la Saskatchewan, "
    "qui se déverse au nord dans la rivière des Esclaves",
    // lac Érié
    "le moins profond des Grands Lacs, à la frontière entre le Canada et les États-Unis, qui se déverse "
    "par la rivière Niagara dans le lac Ontario",
    // lac Huron
    "l’un des Grands Lacs, entre le Michigan et le Canada, avec la baie Georgienne à l’est "
    "et l’île Manitoulin au nord",
    // lac Manitoba
    "un long lac peu profond des Prairies, au nord de Portage la Prairie, bordé au sud par le marais Delta, "
    "alimenté par la rivière Waterhen et drainé par la rivière Fairford",
    // lac Nipigon
    "le plus grand lac situé entièrement dans sa province, au nord-est de Thunder Bay, qui se déverse "
    "au sud dans le lac Supérieur",
    // lac des Bois
    "un lac aux milliers d’îles, à la frontière du Minnesota, avec Kenora sur sa rive nord, "
    "d’où il s’écoule vers le nord",
    // lac Ontario
    "le plus petit et le plus oriental des Grands Lacs, avec Toronto sur sa rive, alimenté par la rivière "
    "Niagara et drainé par le fleuve Saint-Laurent",
    // lac Simcoe
    "un lac entre Toronto et la baie Georgienne, qui se déverse au nord par le lac Couchiching "
    "dans le lac Huron",
    // lac Supérieur
    "le plus vaste et le plus profond des Grands Lacs, à la frontière entre le Canada et les États-Unis, "
    "avec Thunder Bay sur sa rive nord-ouest",
    // lac Winnipeg
    "un très grand lac du centre des Prairies, alimenté par les rivières Rouge et Saskatchewan, "
    "qui se déverse au nord par le fleuve Nelson dans la baie d’Hudson",
    // lac Winnipegosis
    "un grand lac peu profond au nord de Dauphin, qui se déverse vers l’est par la rivière Waterhen",
    // fleuve Mackenzie
    "le plus long fleuve du Canada, qui coule vers le nord-ouest depuis le Grand lac des Esclaves, "
    "à travers les Territoires du Nord-Ouest, jusqu’à la mer de Beaufort, dans l’océan Arctique",
    // fleuve Nelson
    "un fleuve du nord du Manitoba qui coule du lac Winnipeg vers le nord-est jusqu’à la baie d’Hudson",
    // rivière Niagara
    "la courte rivière, à la frontière de l’Ontario et de l’État de New York, qui porte les eaux "
    "du lac Érié vers le nord jusqu’au lac Ontario",
    // rivière Saskatchewan Nord
    "une rivière des plaines qui naît dans les champs de glace des Rocheuses albertaines et coule vers l’est "
    "en passant par Edmonton, pour rejoindre sa jumelle à l’est de Prince Albert",
    // détroit de Northumberland
    "le détroit qui sépare l’Île-du-Prince-Édouard du Nouveau-Brunswick et de la Nouvelle-Écosse, "
    "dans le sud du golfe du Saint-Laurent",
    // rivière des Outaouais
    "une rivière qui marque une grande partie de la frontière entre l’Ontario et le Québec, coulant "
    "vers le sud-est depuis le lac Témiscamingue jusqu’au fleuve Saint-Laurent, près de Montréal",
    // océan Pacifique
    "l’océan qui baigne la côte ouest du Canada, au large de la Colombie-Britannique",
    // rivière de la Paix
    "une rivière qui prend sa source dans le nord des Rocheuses et coule vers l’est jusqu’en Alberta, "
    "puis vers le nord en passant par Fort Vermilion, pour rejoindre la rivière des Esclaves",
    // détroit de la Reine-Charlotte
    "le détroit entre l’extrémité nord de l’île de Vancouver et le continent, en Colombie-Britannique, "
    "qui s’ouvre sur le Pacifique",
    // rivière Rouge
    "une rivière qui coule vers le nord depuis les États-Unis, franchit la frontière du Manitoba, "
    "traverse Winnipeg et se jette dans le lac Winnipeg",
    // lac Reindeer
    "un grand lac de l’extrême nord-est de la Saskatchewan, sur sa frontière est, qui se déverse au sud "
    "dans la rivière Churchill",
    // rivière Saguenay
    "une rivière profonde du Québec qui coule vers l’est depuis un grand lac et, par un fjord, "
    "rejoint le fleuve Saint-Laurent à Tadoussac",
    // rivière Saskatchewan
    "une rivière des plaines formée par la rencontre de deux grandes branches à l’est de Prince Albert, "
    "qui coule vers l’est jusqu’au Manitoba et se jette dans le lac Winnipeg",
    // rivière Severn
    "une rivière de l’extrême nord-ouest de l’Ontario qui coule vers le nord-est à travers les basses "
    "terres jusqu’à la baie d’Hudson",
    // rivière des Esclaves
    "une courte rivière qui porte vers le nord les eaux de la rivière de la Paix et du lac Athabasca, "
    "de l’Alberta jusque dans les Territoires du Nord-Ouest, en passant par Fort Smith",
    // rivière Saskatchewan Sud
    "une rivière des plaines formée par la rencontre de la rivière Oldman et de la rivière Bow en Alberta, "
    "qui coule vers l’est en passant par Medicine Hat et Saskatoon pour rejoindre sa jumelle",
    // rivière Saint-Jean
    "une rivière qui prend sa source dans le Maine et traverse le Nouveau-Brunswick en passant "
    "par Fredericton, puis se jette dans la baie de Fundy",
    // fleuve Saint-Laurent
    "le grand fleuve qui porte les eaux des Grands Lacs vers le nord-est, du lac Ontario jusqu’à "
    "l’Atlantique, en passant par Montréal et Québec",
    // détroit de Belle Isle
    "le détroit resserré qui sépare le Labrador de la pointe nord de Terre-Neuve",
    // détroit de Georgia
    "le large bras de mer abrité entre l’île de Vancouver et le continent, à la hauteur de Vancouver, "
    "où se jette le fleuve Fraser",
    // détroit de Juan de Fuca
    "le passage vers le large du Pacifique, entre le sud de l’île de Vancouver, où se trouve Victoria, "
    "et l’État de Washington",
    // baie d'Ungava
    "une baie de l’extrême nord du Québec qui s’ouvre au nord sur le détroit d’Hudson",
};
