# Pictures made from templates/ (see mm_svg_family in CMakeLists.txt). The five candy colours
# and the darker rim of each:
set(green "#5cc85a")
set(green_rim "#43a844")
set(blue "#4aa3ff")
set(blue_rim "#2f84e0")
set(yellow "#ffd23f")
set(yellow_rim "#f0b020")
set(red "#ff5a5f")
set(red_rim "#e03a44")
set(purple "#a66cff")
set(purple_rim "#8a4fe6")

# Round buttons: 73 x 73 like the common button size (the nine-slice of that size is exact).
function(mm_button out_rel colour symbol)
  set(size 73)
  set(stroke 3)
  if(ARGC GREATER 3)
    set(size ${ARGV3})
    set(stroke ${ARGV4})
  endif()
  mm_svg_family(button.svg.in ${out_rel} SIZE ${size} STROKE ${stroke}
    FILL ${${colour}} SHADE ${${colour}_rim} SYMBOL symbol:${symbol})
  set(mm_outputs ${mm_outputs} PARENT_SCOPE)
  set(mm_pictures ${mm_pictures} PARENT_SCOPE)
endfunction()

mm_button(studio/common/btn_home blue home)
mm_button(studio/common/btn_more purple more)
mm_button(studio/common/btn_next green next)
mm_button(studio/common/btn_pre yellow pre)
mm_button(studio/common/btn_camer red camera)
mm_button(studio/common/btn_reset yellow reset)
mm_button(studio/popLayer/btn_yes green check)
mm_button(studio/popLayer/btn_no red cross)
mm_button(studio/popLayer/btn_ok blue ok)
mm_button(studio/popLayer/btn_close red cross 64 3.4)
mm_button(studio/popLayer/btn_ablum green album 110 2)
mm_button(studio/popLayer/btn_share blue mail 110 2)
mm_button(studio/HomeLayer/btn_play green play 168 1.6)
mm_button(studio/HomeLayer/btn_privacy blue privacy)

# The grown-up question's ten digit buttons, in the five colours in turn.
set(i 0)
foreach(colour blue green yellow red purple blue green yellow red purple)
  mm_svg_family(button.svg.in studio/popLayer/gate_${i} SIZE 73 STROKE 3 FILL ${${colour}}
    SHADE ${${colour}_rim} SYMBOL symbol:digit DIGIT ${i})
  math(EXPR i "${i} + 1")
endforeach()

# Loading screen: four spinning dots, three marks, four balloons.
set(i 1)
foreach(colour red yellow green blue)
  mm_svg_family(dot.svg.in studio/loading_zub/loading${i} FILL ${${colour}} SHADE ${${colour}_rim})
  math(EXPR i "${i} + 1")
endforeach()
set(i 1)
foreach(colour yellow purple red)
  mm_svg_family(mark.svg.in studio/loading_zub/loading_d_${i} FILL ${${colour}})
  math(EXPR i "${i} + 1")
endforeach()
set(i 0)
foreach(colour red blue yellow purple)
  mm_svg_family(balloon.svg.in studio/loading_zub/ballon${i} FILL ${${colour}} SHADE ${${colour}_rim})
  math(EXPR i "${i} + 1")
endforeach()

# Turning glows: behind the next button, and behind the home screen's logo.
mm_svg_family(rays.svg.in studio/common/btn_next_light SIZE 132 INNER "#fff7c2" OUTER ${yellow})
mm_svg_family(rays.svg.in studio/HomeLayer/light SIZE 600 INNER "#ffffff" OUTER "#ffe27a")

# Loading screen characters and their animation frames.
mm_svg_family(fun.svg.in studio/loading_zub/fun0 SQUASH_X 1 SQUASH_Y 1 STEAM_DX 0 EYES symbol:eyes_fun_open)
mm_svg_family(fun.svg.in studio/loading_zub/fun1 SQUASH_X 1.04 SQUASH_Y 0.95 STEAM_DX 6 EYES symbol:eyes_fun_happy)
mm_svg_family(funny.svg.in studio/loading_zub/funny0 ARM_L 0 ARM_R 0 HAND_L_Y 150 HAND_R_Y 150
  EYES symbol:eyes_funny_open MOUTH "M80 148 Q95 162 110 148")
mm_svg_family(funny.svg.in studio/loading_zub/funny1 ARM_L 0 ARM_R 0 HAND_L_Y 86 HAND_R_Y 86
  EYES symbol:eyes_funny_wink MOUTH "M80 144 Q95 168 110 144 Z")
set(i 0)
foreach(frame "-24 0.6 0.5 0 open" "-8 1 1 -3 open" "10 1.3 1 -5 happy" "-4 0.9 0.7 -2 happy")
  separate_arguments(f UNIX_COMMAND "${frame}")
  list(GET f 0 wand)
  list(GET f 1 spark)
  list(GET f 2 spark_opacity)
  list(GET f 3 bob)
  list(GET f 4 eyes)
  mm_svg_family(wizzle.svg.in studio/loading_zub/wizzle${i} WAND ${wand} SPARK ${spark}
    SPARK_OPACITY ${spark_opacity} BOB ${bob} EYES symbol:eyes_wizzle_${eyes})
  math(EXPR i "${i} + 1")
endforeach()

# Rainbow flavours: a bottle (and the same bottle squeezed), a splash and three mixing
# pictures in each food colour; each bottle's label carries its own sign.
set(green_light "#b9e8b4")
set(blue_light "#b8dcff")
set(yellow_light "#ffedaa")
set(red_light "#ffc0c0")
set(purple_light "#dcc8ff")
foreach(pair green:leaf blue:drop yellow:star red:heart purple:grapes)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 colour)
  list(GET pair 1 sign)
  set(colours FILL ${${colour}} SHADE ${${colour}_rim} LIGHT ${${colour}_light})
  mm_svg_family(foodcoloring.svg.in studio/Toast/PNG/toast_4/foodcoloring_${colour} ${colours} SIGN symbol:sign_${sign})
  mm_svg_family(foodcoloring_fall.svg.in studio/Toast/PNG/toast_4/foodcoloring_${colour}_fall ${colours}
    SIGN symbol:sign_${sign})
  mm_svg_family(bowl_foodcoloring.svg.in studio/Toast/PNG/toast_4/bowl_foodcoloring_${colour} ${colours})
  foreach(n 0 1 2)
    mm_svg_family(bowl_mix${n}.svg.in studio/Toast/PNG/toast_4/bowl_mix_${colour}${n} ${colours})
  endforeach()
endforeach()

# A layer of cream in the hot chocolate cup, in each food colour: the soft colour of the flavour
# step's mixed cream, with the food colour along its foot.
foreach(colour green blue yellow red purple)
  mm_svg_family(cream_layer.svg.in studio/Hotchocolate/PNG/chocolate_5/cup_${colour}
    NAME ${colour} FILL ${${colour}_light} SHADE ${${colour}})
endforeach()

# What the creams in the cup look like once stirred, in each food colour (RainbowPictures draws
# those of the creams the player put in over the plain pictures): the streaks of the cream
# LAYER (0 the bottom) in the stirring picture P, chocolate_5/cup_creamP_LAYER_COLOUR; and the
# drink's bands, EatLayer/bandB_COLOUR, from the lowest (B 0) up to the one at the surface, in a
# colour between the food colour and its light one.
set(green_drink "#8ddc8b")
set(blue_drink "#86c2ff")
set(yellow_drink "#ffe07a")
set(red_drink "#ff8a8d")
set(purple_drink "#c29cff")
foreach(colour green blue yellow red purple)
  foreach(layer 0 1 2)
    set(top symbol:stir/under)
    if(layer EQUAL 2)
      set(top symbol:stir/shine)
    endif()
    foreach(picture 0 1 2)
      set(shape 0)
      if(picture EQUAL 2)
        set(shape 2)
      endif()
      mm_svg_family(stir_streaks.svg.in studio/Hotchocolate/PNG/chocolate_5/cup_cream${picture}_${layer}_${colour}
        NAME ${colour} LAYER ${layer} PICTURE ${picture} FILL ${${colour}}
        SHAPE symbol:stir/shape${shape} STREAKS symbol:stir/streaks${picture}_${layer} TOP ${top})
    endforeach()
  endforeach()
  foreach(band_at "0 166 0 drink/below" "1 114 40 drink/below" "2 62 0 drink/surface")
    separate_arguments(b UNIX_COMMAND "${band_at}")
    list(GET b 0 band)
    list(GET b 1 y)
    list(GET b 2 dx)
    list(GET b 3 surface)
    mm_svg_family(drink_band.svg.in studio/Hotchocolate/EatLayer/band${band}_${colour}
      BAND ${band} NAME ${colour} Y ${y} DX ${dx} FILL ${${colour}_drink} SHADE ${${colour}}
      LIGHT ${${colour}_light} SURFACE symbol:${surface})
  endforeach()
endforeach()

# Hot chocolate decoration. Every item of a category is drawn once as a fragment
# (templates/symbols/deco/); it makes both the picture that lands on the cup and the strip's
# round tile. The categories' canvases, and how their art fits into an 80-point tile:
set(deco_dir studio/Hotchocolate/PNG/chocolate_6)
set(deco_marshmallow_size 100 100)
set(deco_marshmallow_fit "translate(40 39) scale(0.56) translate(-50 -50)")
set(deco_marshmallow_tile "#ffe4ec")
set(deco_candy_size 100 100)
set(deco_candy_fit "translate(40 39) scale(0.56) translate(-50 -50)")
set(deco_candy_tile "#fff0b8")
set(deco_extras_size 110 110)
set(deco_extras_fit "translate(40 39) scale(0.52) translate(-55 -55)")
set(deco_extras_tile "#dff3dc")
set(deco_wizzle_size 140 180)
set(deco_wizzle_fit "translate(40 39) scale(0.33) translate(-70 -90)")
set(deco_wizzle_tile "#e9ddff")
set(deco_straw_size 60 260)
set(deco_straw_fit "translate(40 39) rotate(32) scale(0.25) translate(-30 -138)")
set(deco_straw_tile "#dcefff")
set(deco_sprinkle_fit "translate(40 39) scale(0.56) translate(-50 -52)")
set(deco_sprinkle_tile "#ffe7d6")

# Item N of CATEGORY drawn by the fragment deco/CATEGORYN: the picture on the cup
# (chocolate_6/CATEGORY/CATEGORYN.png) and its strip tile (chocolate_6/icon/CATEGORY/...).
macro(mm_deco category n)
  list(GET deco_${category}_size 0 w)
  list(GET deco_${category}_size 1 h)
  mm_svg_family(deco_item.svg.in ${deco_dir}/${category}/${category}${n} W ${w} H ${h}
    ART symbol:deco/${category}${n})
  mm_svg_family(deco_icon.svg.in ${deco_dir}/icon/${category}/${category}${n}
    TILE ${deco_${category}_tile} FIT ${deco_${category}_fit} ART symbol:deco/${category}${n})
endmacro()

foreach(category marshmallow extras wizzle straw)
  foreach(n RANGE 0 7)
    mm_deco(${category} ${n})
  endforeach()
endforeach()
foreach(n RANGE 0 14)
  mm_deco(candy ${n})
endforeach()

# Sprinkle N: grains of one shape; the first colour is its picture file, the others the grain
# variants of the sheet Plist.plist (frames chocolate_6/sprinkle/sprinkleN_V.png). Its strip
# tile shows a heap of them.
macro(mm_grain n shape w h first)
  mm_svg_family(deco_grain.svg.in ${deco_dir}/sprinkle/sprinkle${n} W ${w} H ${h}
    FILL ${first} SHADE "#5a3825" ART symbol:deco/grain_${shape})
  set(v 0)
  foreach(colour ${ARGN})
    mm_sheet_frame(deco_grain.svg.in ${deco_dir}/sprinkle/Plist
      Hotchocolate/PNG/chocolate_6/sprinkle/sprinkle${n}_${v} W ${w} H ${h}
      FILL ${colour} SHADE "#5a3825" ART symbol:deco/grain_${shape})
    math(EXPR v "${v} + 1")
  endforeach()
  mm_svg_family(deco_icon.svg.in ${deco_dir}/icon/sprinkle/sprinkle${n}
    TILE ${deco_sprinkle_tile} FIT ${deco_sprinkle_fit} ART symbol:deco/sprinkle_icon${n})
endmacro()
mm_grain(0 rod 28 11 "#ff5a5f" "#5cc85a" "#4aa3ff" "#ffd23f" "#a66cff" "#ff9a3c")
mm_grain(1 heart 20 19 "#ff5a5f" "#ff8fb1" "#ffffff" "#e03a44" "#ffc0d6")
mm_grain(2 star 20 20 "#ffd23f" "#ffe27a" "#ffffff" "#f0b020" "#fff7c2")
mm_grain(3 dot 12 12 "#4aa3ff" "#ff5a5f" "#5cc85a" "#ffd23f" "#a66cff" "#ffffff" "#ff9a3c")
mm_grain(4 curl 22 13 "#7a4a2a" "#3b2418" "#b57a4e" "#f5d9a8")
mm_grain(5 flake 22 22 "#ffffff" "#b8dcff" "#dcefff" "#4aa3ff")
mm_grain(6 disc 16 16 "#ffb3c8" "#b8dcff" "#b9e8b4" "#ffedaa" "#dcc8ff" "#ffc0a0")
mm_grain(7 pearl 14 14 "#ffffff" "#e8e8f0" "#ffe27a" "#f5d9a8")

# The cream's three tiers in each food colour (RainbowCream draws the chosen three together).
foreach(colour green blue yellow red purple)
  foreach(tier 0 1 2)
    mm_svg_family(cream_tier.svg.in ${deco_dir}/cream/tier${tier}_${colour}
      FILL ${${colour}} SHADE ${${colour}_rim} LIGHT ${${colour}_light} ART symbol:deco/cream_tier${tier})
  endforeach()
endforeach()

# The category row: one tile per category, in the order of the row, and the row's page buttons.
set(i 0)
foreach(pair marshmallow:marshmallow0:red candy:candy0:yellow sprinkle:shaker:blue
             wizzle:wizzle7:purple extras:extras0:green straw:straw2:blue)
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 category)
  list(GET pair 1 art)
  list(GET pair 2 colour)
  set(fit "translate(47 47) scale(0.6) translate(-50 -50)")
  if(category STREQUAL "wizzle")
    set(fit "translate(47 47) scale(0.36) translate(-70 -90)")
  elseif(category STREQUAL "straw")
    set(fit "translate(47 47) rotate(32) scale(0.26) translate(-30 -138)")
  endif()
  mm_svg_family(deco_category.svg.in studio/Hotchocolate/DecorationLayer/category_${category}
    FILL ${${colour}} FIT ${fit} ART symbol:deco/${art})
endforeach()
mm_button(studio/Hotchocolate/DecorationLayer/btn_top yellow pre 64 3.4)
mm_button(studio/Hotchocolate/DecorationLayer/btn_bottom yellow next 64 3.4)
