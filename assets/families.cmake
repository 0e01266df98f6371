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
